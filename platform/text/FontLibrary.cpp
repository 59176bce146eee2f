/*
 * Picks, opens and sizes the SDL_ttf face that draws text in the current language. Initialize()
 * has to succeed first: it maps every language to a file and face index, GetFont() opens that face
 * on demand, and GetFontFor() turns to the symbol fonts for glyphs it lacks. Faces read through
 * descriptors kept open in a process-wide table, which has a mutex, as does the table of probed
 * collections. The maps inside a library take no lock, and new settings or another language close
 * its faces and raise the generation.
 */
#include "platform/text/FontLibrary.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <SDL_ttf.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace Engine
{

namespace
{

void FontLog(LogLevel level, const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(level, text);
}

bool Readable(const std::string& path)
{
    // The error_code overload reports a missing or unreachable path as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Shared by all libraries in the process and read without a lock, hence atomic.
std::atomic<size_t> s_fileOpens { 0 };
std::atomic<size_t> s_faceOpens { 0 };

} // namespace

// Sole owner of the descriptor, closed on destruction; a copy would close the same number twice,
// so copying is deleted.
class FontLibrary::FontFile
{
public:
    FontFile(int fd, size_t size) : m_fd(fd), m_size(size) {}
    ~FontFile() { ::close(m_fd); }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    int Descriptor() const { return m_fd; }
    size_t Size() const { return m_size; }

private:
    int m_fd;
    size_t m_size;
};

namespace
{

// A face reads its file with pread at its own position: one open file serves every face, and
// what FreeType reads stays in the page cache instead of the process's resident pages (a
// mapped CJK collection grew by megabytes as texts in more languages were drawn).
struct FaceReader
{
    // Keeps the descriptor open for as long as the face that reads through it.
    std::shared_ptr<const FontLibrary::FontFile> file;
    Sint64 position { 0 };
};

FaceReader& ReaderOf(SDL_RWops* rw) { return *static_cast<FaceReader*>(rw->hidden.unknown.data1); }

// The stream owns its FaceReader, which the close callback deletes, so whoever receives the stream
// has to close it.
SDL_RWops* OpenFaceReader(std::shared_ptr<const FontLibrary::FontFile> file)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new FaceReader { std::move(file) };
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(ReaderOf(self).file->Size()); };
    // Computes the target from the start, the current position or the end: with size 100, offset
    // -10 from the end gives 90. A target past the end is accepted, and a read there returns 0. A
    // negative one leaves the position unchanged and returns the -1 of SDL_SetError.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        FaceReader& reader = ReaderOf(self);
        const Sint64 size = Sint64(reader.file->Size());
        Sint64 target = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_CUR ? reader.position + offset : size + offset;
        if (target < 0)
            return SDL_SetError("seek before the start of a font file");
        reader.position = target;
        return target;
    };
    rw->read = [](SDL_RWops* self, void* buffer, size_t size, size_t count) -> size_t {
        FaceReader& reader = ReaderOf(self);
        if (size == 0 || count == 0)
            return 0;
        const size_t wanted = size * count;
        size_t done = 0;
        // pread may deliver less than asked, so the loop continues until the request is filled. An
        // interrupted call is repeated; end of file or another error ends the loop with what was
        // read so far.
        while (done < wanted)
        {
            ssize_t n = ::pread(reader.file->Descriptor(), static_cast<char*>(buffer) + done, wanted - done,
                                off_t(reader.position + Sint64(done)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // The position moves by bytes, but the result counts whole items: with 10 bytes left, a
        // request for 3 items of 4 bytes advances by 10 and returns 2.
        reader.position += Sint64(done);
        return done / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    // Deletes the reader before the stream that points to it; this drops the face's reference to
    // the shared file.
    rw->close = [](SDL_RWops* self) -> int {
        delete static_cast<FaceReader*>(self->hidden.unknown.data1);
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

std::shared_ptr<const FontLibrary::FontFile> FontLibrary::OpenFile(const std::string& path)
{
    static std::mutex s_mutex;
    // Kept open for the process: every face of the file reads through it.
    static std::map<std::string, std::shared_ptr<const FontFile>> s_files;
    // Held across lookup, open and insertion, so two threads asking for the same path cannot both
    // open it.
    std::lock_guard lock(s_mutex);
    if (auto it = s_files.find(path); it != s_files.end())
        return it->second;
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Checks the descriptor rather than the path, so the answer concerns the very file that was
    // opened. A failure is not remembered; the next call tries the path again.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
    {
        ::close(fd);
        return nullptr;
    }
    ++s_fileOpens;
    auto file = std::make_shared<const FontFile>(fd, size_t(info.st_size));
    s_files[path] = file;
    return file;
}

size_t FontLibrary::FileOpenCount() { return s_fileOpens; }
size_t FontLibrary::FaceOpenCount() { return s_faceOpens; }

TTF_Font* FontLibrary::OpenFace(const std::string& path, int pixelSize, long index)
{
    auto file = OpenFile(path);
    if (!file)
        return TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    SDL_RWops* rw = OpenFaceReader(std::move(file));
    ++s_faceOpens;
    // The 1 passes ownership of the stream to SDL_ttf, which closes it together with the font.
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, index) : nullptr;
}

FontLibrary::~FontLibrary()
{
    // Faces have to be closed while SDL_ttf is still running, so this precedes TTF_Quit().
    CloseFonts();
    if (m_ttfStarted)
        TTF_Quit();
}

void FontLibrary::CloseFonts()
{
    // An entry may hold a null font after a failed open. Clearing the maps also forgets those
    // failures, so the faces are tried again on next use. The files are released last, once no
    // face here reads from them; OpenFile() keeps its own reference.
    for (auto& [key, face] : m_open)
        if (face.font)
            TTF_CloseFont(face.font);
    m_open.clear();
    for (auto& [key, face] : m_openSymbols)
        if (face.font)
            TTF_CloseFont(face.font);
    m_openSymbols.clear();
    m_files.clear();
}

// Results are cached by path, an empty one included. The lock is released during the probing, so
// two threads may probe the same file at once; each then stores its own result.
std::map<Language, long> FontLibrary::FindLanguageFaces(const std::string& path)
{
    static std::mutex s_mutex;
    static std::map<std::string, std::map<Language, long>> s_found;
    {
        std::lock_guard lock(s_mutex);
        if (auto it = s_found.find(path); it != s_found.end())
            return it->second;
    }
    std::map<Language, long> faces;
    auto file = OpenFile(path); // one open file for every face probed
    // Proportional faces come first in the collection; the monospaced ones ("Mono CJK") are skipped.
    for (long index = 0; index < 32; ++index)
    {
        // The first index that does not open is taken as the end of the collection, with 32 as the
        // upper bound.
        TTF_Font* font = OpenFace(path, 12, index);
        if (!font)
            break;
        const char* family = TTF_FontFaceFamilyName(font);
        std::string name = family ? family : "";
        TTF_CloseFont(font);
        if (name.find("Mono") != std::string::npos)
            continue;
        // Counts the languages that have a font tag. English has none, so the search ends once the
        // other four are found.
        size_t tagged = 0;
        for (const auto& info : kLanguages)
        {
            if (info.fontTag.empty())
                continue;
            ++tagged;
            // The first face with a matching name wins; later ones do not replace it.
            if (EndsWith(name, info.fontTag) && !faces.contains(info.language))
                faces[info.language] = index;
        }
        // Opening a face costs a few milliseconds of start-up; stop once every language has one.
        if (faces.size() == tagged)
            break;
    }
    std::lock_guard lock(s_mutex);
    s_found[path] = faces;
    return faces;
}

bool FontLibrary::Initialize(const FontSettings& settings)
{
    // May be called again: old faces and mappings go first, so nothing from earlier settings
    // remains if a later step fails.
    CloseFonts();
    m_regular.clear();
    m_bold.clear();
    m_symbolFonts.clear();
    for (const std::string& path : settings.symbolFonts)
        if (std::error_code error; std::filesystem::is_regular_file(path, error))
            m_symbolFonts.push_back(path);
    // Raised before the steps that can fail, so cached text is invalidated on failure too.
    ++m_generation;
    if (!m_ttfStarted)
    {
        if (TTF_Init() != 0)
        {
            FontLog(LogLevel::Error, Format("FontLibrary::Initialize() is failed. {0}", TTF_GetError()));
            return false;
        }
        m_ttfStarted = true;
    }

    // The first file with at least one tagged face supplies all languages; faces are not mixed
    // across files. If it has only Japanese at 0 and Korean at 1, Korean gets 1 and the other
    // languages get 0.
    auto fillFromCollection = [](const std::vector<std::string>& paths, std::map<Language, FontFace>& out) {
        for (const std::string& path : paths)
        {
            if (!Readable(path))
                continue;
            auto faces = FindLanguageFaces(path);
            if (faces.empty())
                continue;
            // English shares the Japanese face (its Latin is the same in every face).
            long fallbackIndex = faces.begin()->second;
            if (faces.contains(Language::Japanese))
                fallbackIndex = faces[Language::Japanese];
            for (const LanguageInfo& info : kLanguages)
                out[info.language] = { path, faces.contains(info.language) ? faces[info.language] : fallbackIndex, false };
            return true;
        }
        return false;
    };

    if (!fillFromCollection(settings.cjkFonts, m_regular))
    {
        std::string tried;
        for (const auto& p : settings.cjkFonts)
            tried += (tried.empty() ? "" : ", ") + p;
        for (const std::string& path : settings.fallbackFonts)
        {
            // Opening face 0 proves that the file can be used as a font, which its mere existence
            // does not.
            TTF_Font* probe = Readable(path) ? OpenFace(path, 12, 0) : nullptr;
            if (!probe)
                continue;
            TTF_CloseFont(probe);
            for (const LanguageInfo& info : kLanguages)
                m_regular[info.language] = { path, 0, true };
            FontLog(LogLevel::Warning,
                  Format("FontLibrary: no per-language font collection ({0}); every language uses {1}.", tried, path));
            break;
        }
    }
    if (m_regular.empty())
    {
        std::string tried;
        for (const auto* list : { &settings.cjkFonts, &settings.fallbackFonts })
            for (const auto& p : *list)
                tried += (tried.empty() ? "" : ", ") + p;
        FontLog(LogLevel::Error, Format("FontLibrary::Initialize() is failed. No font is found; tried: {0}. "
                                      "Install fonts-noto-cjk or fonts-wqy-microhei, or set the font paths.",
                                      tried));
        return false;
    }
    // Bold faces are looked up when bold text is first drawn; most screens never need them.
    m_boldFonts = settings.cjkBoldFonts;
    // m_bold was emptied above; lowering the flag makes the next bold request fill it from the new
    // paths.
    m_boldResolved = false;
    return true;
}

void FontLibrary::SetLanguage(Language language)
{
    if (language == m_language)
        return;
    // Pointers obtained from GetFont() or GetFontFor() do not survive this, since the symbol faces
    // are closed as well. Choosing the current language again returned above and keeps everything
    // open.
    m_language = language;
    ++m_generation;
    CloseFonts();
}

void FontLibrary::ResolveBold()
{
    if (m_boldResolved)
        return;
    // Set before the search, so the files are looked for once per Initialize() whatever the
    // outcome.
    m_boldResolved = true;
    for (const std::string& path : m_boldFonts)
    {
        if (!Readable(path))
            continue;
        auto faces = FindLanguageFaces(path);
        if (faces.empty())
            continue;
        for (const LanguageInfo& info : kLanguages)
        {
            const Language language = info.language;
            // A language the file lacks takes the face of the first language found, in enum order;
            // English prefers the Japanese face, as in the regular mapping.
            long index = faces.contains(language) ? faces[language] : faces.begin()->second;
            if (language == Language::English && faces.contains(Language::Japanese))
                index = faces[Language::Japanese];
            m_bold[language] = { path, index, false };
        }
        return;
    }
    // No bold collection was usable: the regular mapping is copied, and the flag makes GetFont()
    // ask for emboldening. This needs m_regular filled, which GetFont() checks first.
    m_bold = m_regular;
    for (auto& [language, face] : m_bold)
        face.syntheticBold = true;
}

const FontFace& FontLibrary::GetFace(bool bold)
{
    // Static, so the returned reference stays valid when the language has no entry.
    static const FontFace kNone;
    if (bold)
        ResolveBold();
    const auto& faces = bold ? m_bold : m_regular;
    auto it = faces.find(m_language);
    return it == faces.end() ? kNone : it->second;
}

// A SizedFace is in one of three states: not opened (null, size 0), open at a size, or failed
// (null, size -1).
TTF_Font* FontLibrary::Sized(SizedFace& face, const std::string& path, long index, int pixelSize, bool syntheticBold)
{
    if (face.font && face.size != pixelSize)
    {
        // One face per file and style, sized per use: a CJK face holds megabytes of tables, and
        // each size opened as a face of its own held them again.
        if (TTF_SetFontSize(face.font, pixelSize) == 0)
            face.size = pixelSize;
        else
        {
            TTF_CloseFont(face.font);
            // Back to the unopened state, so the code below opens the face afresh at the new size.
            face = {};
        }
    }
    // Either the face is ready at this size or an earlier open failed; the failure returns null
    // without another attempt or log line.
    if (face.font || face.size < 0)
        return face.font;
    if (!m_files.contains(path))
        if (auto file = OpenFile(path))
            m_files[path] = file;
    face.font = OpenFace(path, pixelSize, index);
    face.size = pixelSize;
    if (!face.font)
    {
        FontLog(LogLevel::Error, Format("FontLibrary::GetFont() is failed. '{0}' face {1} at {2}px: {3}", path, index,
                                      pixelSize, TTF_GetError()));
        face.size = -1; // not tried again until the fonts change
    }
    else if (syntheticBold)
        TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    return face.font;
}

TTF_Font* FontLibrary::GetFont(int pixelSize, bool bold)
{
    if (!IsReady())
        return nullptr;
    // Zero and negative requests become 1, so a requested size is never confused with the -1 that
    // marks a failure.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const FontFace& face = GetFace(bold);
    return Sized(m_open[bold], face.path, face.index, pixelSize, bold && face.syntheticBold);
}

TTF_Font* FontLibrary::GetFontFor(char32_t c, int pixelSize, bool bold)
{
    TTF_Font* font = GetFont(pixelSize, bold);
    // Controls and spaces are the language face's to lay out.
    if (!font || c < 0x20 || c == 0x20 || c == 0x3000 || TTF_GlyphIsProvided32(font, Uint32(c)))
        return font;
    // GetFont() clamped only its own copy, and Sized() does not clamp, so the limit is applied
    // again for the symbol fonts.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (size_t i = 0; i < m_symbolFonts.size(); ++i)
    {
        // Keyed by position in m_symbolFonts, which changes only in Initialize() after the faces
        // are closed. Symbol fonts use face 0, and their bold is synthetic.
        TTF_Font* symbols = Sized(m_openSymbols[{ i, bold }], m_symbolFonts[i], 0, pixelSize, bold);
        if (symbols && TTF_GlyphIsProvided32(symbols, Uint32(c)))
            return symbols;
    }
    return font;
}

} // namespace Engine
