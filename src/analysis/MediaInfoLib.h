// The MediaInfo library, bound at run time through its wide-character C interface.
#pragma once

#include <QString>
#include <mutex>

/// Loads the library at `path` (a file path, or a bare library name searched by the system) and
/// binds its entry points, once per process; later calls reuse it without looking at the path.
/// Also makes the C library's character type UTF-8, which MediaInfo needs to open non-ASCII names.
/// True when the library is loaded. Safe to call from any thread.
bool LoadMediaInfoLib(const QString& path);
bool MediaInfoLibLoaded();
/// The loaded library's own version text ("MediaInfoLib - v23.04"); empty when none is loaded.
QString MediaInfoLibVersion();

/// MediaInfo's stream kinds.
enum class TMediaInfoStream : int {
    General = 0,
    Video = 1,
    Audio = 2,
    Text = 3,
    Other = 4,
    Image = 5,
    Menu = 6,
};

/// One file opened with MediaInfo, on a handle of its own: sessions on several threads run at once
/// (the library keeps each handle's returned texts apart; the one process-wide option set here,
/// Complete=0, is the same for every session). A session is used by one thread at a time.
/// Requires a loaded library (LoadMediaInfoLib); otherwise nothing opens.
class MediaInfoSession
{
  public:
    explicit MediaInfoSession(const QString& fileName);
    ~MediaInfoSession();
    MediaInfoSession(const MediaInfoSession&) = delete;
    MediaInfoSession& operator=(const MediaInfoSession&) = delete;

    bool IsOpen() const { return m_open; }
    /// A parameter's text by name; empty when the file lacks it or nothing is open.
    QString Get(TMediaInfoStream kind, int number, const QString& parameter) const;
    /// MediaInfo's text report of the file.
    QString Inform() const;
    /// A process-wide option (set without a handle).
    void SetOption(const QString& option, const QString& value);

  private:
    void* m_handle = nullptr;
    bool m_open = false;
};
