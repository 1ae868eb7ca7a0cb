// A folder tree watched for changes: any file or folder made, written, moved or deleted below it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

class FolderWatch : public QObject
{
    Q_OBJECT

  public:
    explicit FolderWatch(QString root, QObject* parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /// Watches the root and every folder below it (folders made later too). False with *error
    /// when the system refuses.
    bool Start(QString* error);

  Q_SIGNALS:
    /// Something changed below the root (or too much for the system to say what: look at all).
    void Changed();

  private:
    void Read();
    void AddTree(const QString& folder);

    QString m_root;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, QString> m_folders; // watch descriptor -> folder
};
