#pragma once
// The character a picture carries: the working character's record in its stored text form with
// the catalogue's edition, written into the saved PNG; and read back from a picture someone
// gives the player. What comes from a picture is outside input: bounded, checked against the
// catalogue (models it does not know are dropped and named), and never used as a path.
#include "game/state/CharacterData.h"
#include "game/state/CharacterParts.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Plume
{

struct PictureLook
{
    enum class STATUS
    {
        OK,
        NOT_PICTURE,  // not a readable PNG (or not a regular file, or too large)
        NO_CHARACTER, // a picture without a character in it
        DAMAGED,      // the character's text is there but does not read
    };

    /// The PNG text chunk's keyword.
    static constexpr const char* KEYWORD = "Plume.Character";
    /// The largest text accepted (a full record with 98 placed bubbles is far below).
    static constexpr size_t MAX_TEXT = 32 * 1024;
    /// The largest picture file read (a large capture is a few MiB).
    static constexpr uint64_t MAX_FILE = uint64_t(64) << 20;
    /// At most this many models in a look; the rest is dropped.
    static constexpr size_t MAX_MODELS = 256;
    /// A bubble's text is cut to this many bytes (on a character boundary).
    static constexpr size_t MAX_MESSAGE = 1024;

    STATUS status { STATUS::NOT_PICTURE };
    /// Why it failed, for the log.
    std::string error;
    /// The look with only the models the catalogue knows (none unless OK).
    std::shared_ptr<CharacterData> record;
    /// Model identifiers the catalogue does not know, each once, in record order.
    std::vector<int> unknownModelIDs;
    /// The catalogue edition the picture names (0 when it names none).
    int catalogueVersion { 0 };
    /// The dye set each model of the look was worn in (model identifier to a valid dye index).
    std::map<int, int> dyes;

    /// The text a picture of `record` carries, with the dye sets its models are worn in.
    static std::string ToPictureText(const CharacterData& record, int catalogueVersion,
                                     const std::map<int, int>& dyes = {});
    static PictureLook FromPictureText(std::string_view text, const CharacterPartsPtr& characterParts);
    /// Reads the picture at `path` (a bounded read of a regular file).
    static PictureLook FromPictureFile(const std::filesystem::path& path, const CharacterPartsPtr& characterParts);

    /// The look's models in record order, each once.
    std::vector<PartModelPtr> Models(const CharacterPartsPtr& characterParts) const;
    /// The look's models the player does not own yet (the bag decides), each once.
    std::vector<PartModelPtr> ModelsToBuy(const CharacterPartsPtr& characterParts) const;
    /// The dye set the look wears `uniqueID` in; -1 when it says none.
    int DyeOf(int uniqueID) const;
    /// The look with what the player does not own left out (their defaults show instead).
    std::shared_ptr<CharacterData> WearableRecord() const;
};

} // namespace Plume
