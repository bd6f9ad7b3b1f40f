// The framework profile: an INI-style file in the user's configuration folder,
// standing where the registry key would be.
#include <cstdlib>

#include "internal.h"
#include "win32/profile_file.h"
#include "win32/text.h"

namespace {

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config";
}

std::wstring Clean(const std::wstring& s)
{
    // Keys and values stay on one line and in one place.
    std::wstring out;
    for (wchar_t c : s)
        out.push_back(c == L'\n' || c == L'\r' || c == L'=' || c == L'[' || c == L']' ? L'_' : c);
    return out;
}

std::string Utf8(const std::wstring& s)
{
    return win32::Utf8FromWide(s.c_str());
}

}  // namespace

CString CWinApp::GetProfilePath() const
{
    std::string dir = ConfigHome();
    CString name = m_appName.IsEmpty() ? AfxLoadString(AFX_IDS_APP_TITLE) : m_appName;
    std::wstring file = Clean(name.IsEmpty() ? std::wstring(L"app") : std::wstring(name.GetString())) + L".ini";
    std::wstring path = win32::WideFromUtf8(dir) + L"/";
    if (!m_registryKey.IsEmpty())
        path += Clean(m_registryKey.GetString()) + L"/";
    return CString((path + file).c_str());
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey;
    SetAppNameFromResources();
    m_pszProfileName = m_pszAppName;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    CString text = GetProfileString(section, entry, nullptr);
    if (text.IsEmpty())
        return static_cast<UINT>(defaultValue);
    wchar_t* end = nullptr;
    long v = std::wcstol(text, &end, 10);
    return end && *end == 0 ? static_cast<UINT>(v) : static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    CString text;
    text.Format(L"%d", value);
    return WriteProfileString(section, entry, text);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    if (!section || !entry)
        return CString(defaultValue);
    const win32::ProfileFile profile(Utf8(GetProfilePath().GetString()));
    std::string value;
    if (!profile.Get(Utf8(Clean(section)), Utf8(Clean(entry)), &value))
        return CString(defaultValue);
    return CString(win32::WideFromUtf8(value).c_str());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (!section)
        return FALSE;
    win32::ProfileFile profile(Utf8(GetProfilePath().GetString()));
    const std::string cleanSection = Utf8(Clean(section));
    if (!entry) {
        profile.Remove(cleanSection, nullptr);
    } else {
        const std::string cleanEntry = Utf8(Clean(entry));
        if (!value)
            profile.Remove(cleanSection, &cleanEntry);
        else
            profile.Set(cleanSection, cleanEntry, Utf8(Clean(value)));
    }
    return profile.Save() ? TRUE : FALSE;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    m_nMaxMRU = maxMRU;
    m_recentFiles.clear();
    for (UINT i = 1; i <= maxMRU; ++i) {
        CString entry;
        entry.Format(L"File%u", i);
        CString path = GetProfileString(L"Recent File List", entry, nullptr);
        if (!path.IsEmpty())
            m_recentFiles.push_back(path);
    }
    m_nNumPreviewPages = GetProfileInt(L"Settings", L"PreviewPages", 0);
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (!path || !*path || m_nMaxMRU == 0)
        return;
    CString full(path);
    for (auto it = m_recentFiles.begin(); it != m_recentFiles.end(); ++it)
        if (*it == full) {
            m_recentFiles.erase(it);
            break;
        }
    m_recentFiles.insert(m_recentFiles.begin(), full);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
    // One write for the whole list.
    win32::ProfileFile profile(Utf8(GetProfilePath().GetString()));
    const std::string section = "Recent File List";
    profile.Remove(section, nullptr);
    for (size_t i = 0; i < m_recentFiles.size(); ++i)
        profile.Set(section, "File" + std::to_string(i + 1), Utf8(Clean(m_recentFiles[i].GetString())));
    profile.Save();
}
