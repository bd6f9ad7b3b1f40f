// A profile file in the form of an INI file: "[section]" lines with
// "entry=value" lines under them (entries before the first section belong to
// the section ""). Every other line (comments, blank lines, lines it does not
// understand) is kept as it stands, as are the line ends it was written with.
// Texts are UTF-8; names are compared as they are written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace win32 {

class ProfileFile {
public:
    // The most of a profile that is read; a longer one is read in part and
    // never written.
    static const size_t kLimit = 64 * 1024;

    // Reads the profile at path (a regular file, or a link to one). A missing
    // file is an empty profile that Save makes. What cannot be read (a pipe,
    // a device, a file this user may not read) is an empty profile that
    // Save leaves alone.
    explicit ProfileFile(std::string path);

    // The value of the first such entry; false when there is none.
    bool Get(const std::string& section, const std::string& entry, std::string* value) const;
    // Changes the first such entry in its line, or adds one after the last
    // entry of the section's first block (a new section goes at the end).
    void Set(const std::string& section, const std::string& entry, const std::string& value);
    // Removes every such entry (entry null: every entry of the section);
    // section lines, comments and other lines stay.
    void Remove(const std::string& section, const std::string* entry);

    // Puts the changed profile in the file's place as a save replaces a file
    // (win32::ReplacementFile: a new file beside the real one, made
    // exclusively, the old file's permissions kept, renamed over it; a link
    // stays and its file is replaced), making missing folders for the user
    // alone. True without writing when nothing changed. False, leaving the
    // file as it was, when it was not read whole or may not be written.
    bool Save();

    // Whether all of the file was read (or there was none).
    bool ReadWhole() const { return m_readWhole; }

private:
    // The line's entry name and value; false for a line that is no entry.
    static bool ParseEntry(const std::string& line, std::string* name, std::string* value);
    // The section a line opens; false for a line that opens none.
    static bool ParseSection(const std::string& line, std::string* name);
    // The line's text without its CR.
    static std::string Text(const std::string& line);
    std::string Contents() const;

    std::string m_path;
    std::vector<std::string> m_lines;   // without their LF; a CR stays
    bool m_lastLineEnded = true;        // the file's last line had its LF
    bool m_readWhole = false;
    std::string m_read;                 // what the file holds
};

}  // namespace win32
