// The MediaInfo library, bound at run time through its wide-character C interface.
#include "analysis/MediaInfoLib.h"

#include <QFile>
#include <QFileInfo>
#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <langinfo.h>
#include <string>

namespace {

// The C interface of libmediainfo (MediaInfoDLL.h); enumerations are passed as int.
using FnNew = void* (*)();
using FnOpen = size_t (*)(void*, const wchar_t*);
using FnOption = const wchar_t* (*)(void*, const wchar_t*, const wchar_t*);
using FnInform = const wchar_t* (*)(void*, size_t);
using FnGet = const wchar_t* (*)(void*, int, size_t, const wchar_t*, int, int);
using FnClose = void (*)(void*);
using FnDelete = void (*)(void*);

constexpr int kInfoName = 0;
constexpr int kInfoText = 1;

struct Library
{
    void* module = nullptr;
    FnNew New = nullptr;
    FnOpen Open = nullptr;
    FnOption Option = nullptr;
    FnInform Inform = nullptr;
    FnGet Get = nullptr;
    FnClose Close = nullptr;
    FnDelete Delete = nullptr;
};

std::mutex& LibMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Written once under LibMutex, never unloaded.
Library& Lib()
{
    static Library lib;
    return lib;
}

template <typename Fn> bool Bind(void* module, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(dlsym(module, name));
    return out != nullptr;
}

// MediaInfo turns wide file names into bytes with the C library's character type; the default
// "C" locale cannot express non-ASCII names, so such files would not open.
void EnsureUtf8CharType()
{
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

QString FromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

bool LoadLocked(const QString& path)
{
    Library& lib = Lib();
    if (lib.module)
        return true;
    if (path.isEmpty())
        return false;
    // A bare name is left to the system's library search; a path must name an existing file.
    if (path.contains(QLatin1Char('/')) && !QFileInfo(path).isFile())
        return false;
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    Library bound;
    bound.module = module;
    const bool ok =
        Bind(module, "MediaInfo_New", bound.New) && Bind(module, "MediaInfo_Open", bound.Open) &&
        Bind(module, "MediaInfo_Option", bound.Option) && Bind(module, "MediaInfo_Inform", bound.Inform) &&
        Bind(module, "MediaInfo_Get", bound.Get) && Bind(module, "MediaInfo_Close", bound.Close) &&
        Bind(module, "MediaInfo_Delete", bound.Delete);
    if (!ok) {
        dlclose(module);
        return false;
    }
    EnsureUtf8CharType();
    lib = bound;
    return true;
}

} // namespace

bool LoadMediaInfoLib(const QString& path)
{
    std::lock_guard<std::mutex> lock(LibMutex());
    return LoadLocked(path);
}

bool MediaInfoLibLoaded()
{
    std::lock_guard<std::mutex> lock(LibMutex());
    return Lib().module != nullptr;
}

QString MediaInfoLibVersion()
{
    std::lock_guard<std::mutex> lock(LibMutex());
    const Library& lib = Lib();
    if (!lib.module)
        return {};
    return FromWide(lib.Option(nullptr, L"Info_Version", L""));
}

MediaInfoSession::MediaInfoSession(const QString& fileName)
{
    const Library& lib = Lib();
    {
        std::lock_guard<std::mutex> lock(LibMutex());
        if (!lib.module)
            return;
        // Something may have reset the locale since the library was loaded.
        EnsureUtf8CharType();
    }
    m_handle = lib.New();
    if (!m_handle)
        return;
    const std::wstring name = fileName.toStdWString();
    m_open = lib.Open(m_handle, name.c_str()) != 0;
}

MediaInfoSession::~MediaInfoSession()
{
    if (!m_handle)
        return;
    const Library& lib = Lib();
    lib.Close(m_handle);
    lib.Delete(m_handle);
}

QString MediaInfoSession::Get(TMediaInfoStream kind, int number, const QString& parameter) const
{
    if (!m_open)
        return {};
    const std::wstring name = parameter.toStdWString();
    // The returned buffer is reused by the next call: copy it at once.
    return FromWide(Lib().Get(m_handle, static_cast<int>(kind), static_cast<size_t>(number), name.c_str(),
                              kInfoText, kInfoName));
}

QString MediaInfoSession::Inform() const
{
    if (!m_open)
        return {};
    return FromWide(Lib().Inform(m_handle, 0));
}

void MediaInfoSession::SetOption(const QString& option, const QString& value)
{
    if (!Lib().module)
        return;
    const std::wstring o = option.toStdWString();
    const std::wstring v = value.toStdWString();
    Lib().Option(nullptr, o.c_str(), v.c_str());
}
