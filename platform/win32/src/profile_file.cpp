#include "win32/profile_file.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "win32/files.h"

namespace win32 {

namespace {

// The folders are the user's alone, as a registry key is.
bool MakeFolders(const std::filesystem::path& folder)
{
    if (folder.empty())
        return true;
    std::error_code error;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, error); p = p.parent_path())
        missing.push_back(p);
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    for (const std::filesystem::path& made : missing)
        std::filesystem::permissions(made, std::filesystem::perms::owner_all, error);
    return true;
}

// A line added beside `neighbour` ends as it does.
std::string EndedLike(const std::string& neighbour, std::string line)
{
    if (!neighbour.empty() && neighbour.back() == '\r')
        line += '\r';
    return line;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path))
{
    std::string text;
    bool complete = false;
    if (ReadFileHead(m_path, kLimit, &text, &complete)) {
        m_readWhole = complete;
        if (!complete) {
            // A line the bound cut is no line of the profile.
            const size_t lastEnd = text.rfind('\n');
            text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
        }
    } else {
        struct stat info {};
        m_readWhole = stat(m_path.c_str(), &info) != 0 && errno == ENOENT;
    }
    m_read = text;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        m_lastLineEnded = end != std::string::npos;
        if (end == std::string::npos)
            end = text.size();
        m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ProfileFile::Text(const std::string& line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool ProfileFile::ParseSection(const std::string& line, std::string* name)
{
    const std::string text = Text(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    *name = text.substr(1, text.size() - 2);
    return true;
}

bool ProfileFile::ParseEntry(const std::string& line, std::string* name, std::string* value)
{
    const std::string text = Text(line);
    std::string section;
    if (text.empty() || text[0] == ';' || text[0] == '#' || ParseSection(line, &section))
        return false;
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    *name = text.substr(0, eq);
    *value = text.substr(eq + 1);
    return true;
}

bool ProfileFile::Get(const std::string& section, const std::string& entry, std::string* value) const
{
    std::string current, name, found;
    for (const std::string& line : m_lines) {
        if (ParseSection(line, &name))
            current = name;
        else if (current == section && ParseEntry(line, &name, &found) && name == entry) {
            *value = found;
            return true;
        }
    }
    return false;
}

void ProfileFile::Set(const std::string& section, const std::string& entry, const std::string& value)
{
    const std::string text = entry + '=' + value;
    std::string current, name, old;
    // Where a new entry goes: after the last entry of the section's first block.
    bool inFirstBlock = section.empty();
    bool blockSeen = section.empty();
    size_t insertAt = section.empty() ? 0 : std::string::npos;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (ParseSection(m_lines[i], &name)) {
            current = name;
            inFirstBlock = name == section && !blockSeen;
            if (inFirstBlock) {
                blockSeen = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (current != section || !ParseEntry(m_lines[i], &name, &old))
            continue;
        if (name == entry) {
            m_lines[i] = EndedLike(m_lines[i], text);
            return;
        }
        if (inFirstBlock)
            insertAt = i + 1;
    }
    const bool newSection = insertAt == std::string::npos;
    if (newSection)
        insertAt = m_lines.size();
    const std::string neighbour = insertAt > 0 ? m_lines[insertAt - 1] : (m_lines.empty() ? "" : m_lines[0]);
    std::vector<std::string> added;
    if (newSection)
        added.push_back(EndedLike(neighbour, '[' + section + ']'));
    added.push_back(EndedLike(neighbour, text));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
}

void ProfileFile::Remove(const std::string& section, const std::string* entry)
{
    std::string current, name, value;
    for (size_t i = 0; i < m_lines.size();) {
        if (ParseSection(m_lines[i], &name))
            current = name;
        else if (current == section && ParseEntry(m_lines[i], &name, &value) && (!entry || name == *entry)) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

std::string ProfileFile::Contents() const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        if (i + 1 < m_lines.size() || m_lastLineEnded)
            text += '\n';
    }
    return text;
}

bool ProfileFile::Save()
{
    if (!m_readWhole)
        return false;
    const std::string contents = Contents();
    if (contents == m_read)
        return true;
    if (!MakeFolders(std::filesystem::path(m_path).parent_path()))
        return false;
    ReplacementFile file;
    if (!file.Open(m_path) || !file.Write(contents.data(), contents.size()) || !file.Commit())
        return false;
    m_read = contents;
    return true;
}

}  // namespace win32
