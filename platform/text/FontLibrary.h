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
    /// Null (logged once per size) when it cannot be opened.
    TTF_Font* GetFont(int pixelSize, bool bold);
    /// The font to draw `c` with: the language's, or else the first symbol font that has a
    /// glyph for it (the language's when none has).
    TTF_Font* GetFontFor(char32_t c, int pixelSize, bool bold);

    /// The face index of each language in a collection, found by family name ("... JP", "... KR").
    /// Found once per file and process.
    static std::map<Language, long> FindLanguageFaces(const std::string& path);

    /// A font file mapped into memory once per process and shared by every face and size opened
    /// from it (the CJK collections are 20 MB each; only the pages read become resident).
    class FontFile;
    static std::shared_ptr<const FontFile> OpenFile(const std::string& path);
    /// Opens one face of a file through its shared mapping; null when it cannot be opened.
    static TTF_Font* OpenFace(const std::string& path, int pixelSize, long index);
    /// How many times a font file was read from disk in this process (benchmarks report it).
    static size_t FileOpenCount();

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
    std::map<std::pair<int, bool>, TTF_Font*> m_open;
    std::vector<std::string> m_symbolFonts;
    /// Symbol fonts opened so far, by (file, size, bold).
    std::map<std::tuple<size_t, int, bool>, TTF_Font*> m_openSymbols;
    /// The files the open fonts read from (shared with every other user of the same file).
    std::map<std::string, std::shared_ptr<const FontFile>> m_files;
};

} // namespace Engine
