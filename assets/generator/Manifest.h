// The asset manifest: every name the game asks for, the drawing behind it and its size.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace assetgen {

// What to draw on a canvas of width × height (design units = pixels).
struct ArtSpec {
    std::string art; // the drawing, looked up in the ArtRegistry
    int width = 0;
    int height = 0;
    int index = 0;       // frame of an animation, from 0
    int count = 1;       // frames in that animation
    std::string variant; // which look of the drawing
    std::string text;    // text drawn into banners and labelled buttons
};

struct PictureEntry {
    std::string name; // the name the game uses, e.g. "Man Run1.png"
    ArtSpec spec;
    std::string anim;      // animation base name; frames of one animation share one size
    bool alsoFile = false; // a sheet frame that is also written as a loose picture file
};

struct Sheet {
    std::string name; // "vornel47" → "vornel47.plist" with its texture "vornel47.png"
    std::vector<PictureEntry> frames;
};

struct FontMapping {
    std::string name; // as the game writes it, e.g. "UVNBaiSau_R.TTF"
    std::string file; // a file of the system font folder
};

struct BitmapFont {
    std::string name; // "stickman.fnt"
    std::string page; // its page picture
    std::string file; // the TrueType source in the system font folder
    int size = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string charset; // space-separated sets: "ascii", "vietnamese"
};

struct Sound {
    std::string name;  // "jump.wav"; a ".mp3" name is synthesized, then encoded
    std::string synth; // the recipe
};

struct Folders {
    std::string pictures;
    std::string sounds;
    std::string fonts;
};

struct Manifest {
    Folders folders;
    std::vector<Sheet> sheets;
    std::vector<PictureEntry> pictures;
    std::vector<FontMapping> truetype;
    std::vector<BitmapFont> bitmapFonts;
    std::vector<Sound> sounds;
};

// Reads and checks the manifest (unique names, positive sizes, known extensions).
// Throws std::runtime_error naming the file and the faulty entry.
Manifest loadManifest(const std::string& path);
// The same for text already open; `path` names it in the errors.
Manifest readManifest(std::istream& in, const std::string& path);

} // namespace assetgen
