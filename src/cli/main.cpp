// vorcasta-cli: the headless front end.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "Vorcasta " << QCoreApplication::applicationDirPath() << Qt::endl;
    return 0;
}
