#pragma once
// The fonts of the five languages. Noto Sans CJK holds one face per language (Japanese,
// Korean, Simplified and Traditional Chinese glyph forms differ); WenQuanYi Micro Hei covers
// all five when Noto is missing. Paths are settings, checked once at start-up.
#include "platform/system/Language.h"

#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine
{

struct FontSettings
{
    /// Collections with one face per language, tried in order.
    std::vector<std::string> cjkFonts { "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" };
    /// Their bold counterparts; without one, bold is drawn by emboldening the regular face.
    std::vector<std::string> cjkBoldFonts { "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc" };
    /// Fonts that cover every language with one face, used when no collection is found.
    std::vector<std::string> fallbackFonts { "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                             "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc" };
    /// Where a character the language's face has no glyph for is drawn from (symbols, dingbats).
    std::vector<std::string> symbolFonts { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" };
};

struct FontFace
{
    std::string path;
    long index { 0 };
    /// Whether bold comes from emboldening this face rather than from a bold file.
    bool syntheticBold { false };
};

class FontLibrary
{
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Finds the fonts named by `settings`. False, with an error naming every path tried, when no
    /// usable font exists; text then draws nothing.
    bool Initialize(const FontSettings& settings);
    bool IsReady() const { return !m_regular.empty(); }

    /// Chooses the face for a language (Japanese text shows Japanese forms, and so on).
    void SetLanguage(Language language);
    Language GetLanguage() const { return m_language; }
    /// Changes whenever the face in use changes; caches of rasterised text key on it.
    unsigned GetGeneration() const { return m_generation; }
    const FontFace& GetFace(bool bold);

    /// The font of the current language at `pixelSize`, opened on first use and owned by the library.
    /// One face per style is kept and set to the size asked for, so the pointer stands for the
    /// last size asked: use it before asking for another size. Null (logged) when it cannot be opened.
    TTF_Font* GetFont(int pixelSize, bool bold);
    /// The font to draw `c` with: the language's, or else the first symbol font that has a
    /// glyph for it (the language's when none has).
    TTF_Font* GetFontFor(char32_t c, int pixelSize, bool bold);

    /// The face index of each language in a collection, found by family name ("... JP", "... KR").
    /// Found once per file and process.
    static std::map<Language, long> FindLanguageFaces(const std::string& path);

    /// A font file opened once per process and read by every face opened from it, each at its own
    /// position (the CJK collections are 20 MB each; what is read stays in the page cache).
    class FontFile;
    static std::shared_ptr<const FontFile> OpenFile(const std::string& path);
    /// Opens one face of a file through its shared open file; null when it cannot be opened.
    static TTF_Font* OpenFace(const std::string& path, int pixelSize, long index);
    /// How many times a font file was read from disk in this process (benchmarks report it).
    static size_t FileOpenCount();
    /// How many faces were opened in this process (each holds its tables in memory).
    static size_t FaceOpenCount();

private:
    void CloseFonts();
    void ResolveBold();

    std::map<Language, FontFace> m_regular;
    std::map<Language, FontFace> m_bold;
    std::vector<std::string> m_boldFonts;
    bool m_boldResolved { false };
    Language m_language { Language::English };
    unsigned m_generation { 1 };
    bool m_ttfStarted { false };
    /// An open face and the pixel size it is set to.
    struct SizedFace
    {
        TTF_Font* font { nullptr };
        int size { 0 };
    };
    /// Sets `face` to `pixelSize` (opening it on first use); its font, or null.
    TTF_Font* Sized(SizedFace& face, const std::string& path, long index, int pixelSize, bool syntheticBold);
    /// The language's faces, by bold.
    std::map<bool, SizedFace> m_open;
    std::vector<std::string> m_symbolFonts;
    /// Symbol fonts opened so far, by (file, bold).
    std::map<std::pair<size_t, bool>, SizedFace> m_openSymbols;
    /// The files the open fonts read from (shared with every other user of the same file).
    std::map<std::string, std::shared_ptr<const FontFile>> m_files;
};

} // namespace Engine
