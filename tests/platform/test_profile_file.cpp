// The profile file: edited line by line, keeping what it does not understand,
// and written as a save is, or not at all.
#include "win32/profile_file.h"

#include "support/pipe_watch.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using win32::ProfileFile;

class Profile : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }

    static std::string Contents(const std::string& path) { return testutil::FileBytes(path); }
    static void Put(const std::string& path, const std::string& bytes) { testutil::PutFile(path, bytes); }

    static std::string Value(const std::string& path, const std::string& section, const std::string& entry)
    {
        std::string value = "(none)";
        ProfileFile(path).Get(section, entry, &value);
        return value;
    }

    std::vector<std::string> Names(const std::string& folder) const
    {
        std::vector<std::string> names;
        DIR* d = opendir(folder.c_str());
        while (dirent* e = d ? readdir(d) : nullptr) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        if (d)
            closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }

    static ino_t Inode(const std::string& path)
    {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    testutil::TempDir dir;
};

TEST_F(Profile, KeepsCommentsUnknownLinesAndLineEndsWhereEntriesChange)
{
    const std::string path = Path("app.ini");
    Put(path,
        "; kept by hand\n"
        "[Recent File List]\n"
        "File1=/d/a.txt\n"
        "# a note\n"
        "not an entry\n"
        "\n"
        "[Settings]\r\n"
        "PreviewPages=0\r\n"
        "[Other]\n"
        "Key=a value = with signs\n"
        "[Recent File List]\n"
        "File1=/shadowed.txt\n");
    ProfileFile profile(path);
    EXPECT_TRUE(profile.ReadWhole());
    std::string value;
    ASSERT_TRUE(profile.Get("Other", "Key", &value));
    EXPECT_EQ(value, "a value = with signs");
    ASSERT_TRUE(profile.Get("Recent File List", "File1", &value));
    EXPECT_EQ(value, "/d/a.txt");
    EXPECT_FALSE(profile.Get("Settings", "File1", &value));
    EXPECT_FALSE(profile.Get("", "; kept by hand", &value));

    profile.Set("Recent File List", "File1", "/d/b.txt");
    profile.Set("Recent File List", "File2", "/d/a.txt");
    profile.Set("Settings", "PreviewPages", "2");
    profile.Set("Settings", "New", "x");
    profile.Remove("Other", nullptr);
    profile.Set("Fresh", "A", "1");
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(Contents(path),
        "; kept by hand\n"
        "[Recent File List]\n"
        "File1=/d/b.txt\n"
        "File2=/d/a.txt\n"
        "# a note\n"
        "not an entry\n"
        "\n"
        "[Settings]\r\n"
        "PreviewPages=2\r\n"
        "New=x\r\n"
        "[Other]\n"
        "[Recent File List]\n"
        "File1=/shadowed.txt\n"
        "[Fresh]\n"
        "A=1\n");
    EXPECT_EQ(Value(path, "Fresh", "A"), "1");
    EXPECT_EQ(Value(path, "Other", "Key"), "(none)");

    // Removing one entry leaves its section's others; nothing changed is not written again.
    ProfileFile again(path);
    const std::string entry = "File2";
    again.Remove("Recent File List", &entry);
    again.Set("Settings", "PreviewPages", "2");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Value(path, "Recent File List", "File2"), "(none)");
    EXPECT_EQ(Value(path, "Recent File List", "File1"), "/d/b.txt");
    const ino_t written = Inode(path);
    ProfileFile unchanged(path);
    unchanged.Set("Settings", "PreviewPages", "2");
    EXPECT_TRUE(unchanged.Save());
    EXPECT_EQ(Inode(path), written);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"app.ini"});

    // A profile without a last line end, and one that is new.
    Put(path, "X=1");
    ProfileFile unended(path);
    unended.Set("S", "E", "v");
    ASSERT_TRUE(unended.Save());
    EXPECT_EQ(Contents(path), "X=1\n[S]\nE=v");
    const std::string made = Path("made/for/it/app.ini");
    ProfileFile fresh(made);
    fresh.Set("Settings", "PreviewPages", "0");
    ASSERT_TRUE(fresh.Save());
    EXPECT_EQ(Contents(made), "[Settings]\nPreviewPages=0\n");
    struct stat folder {};
    ASSERT_EQ(stat(Path("made/for").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(Profile, ALinkedProfileStaysALinkAndNoLinkBesideItIsWrittenThrough)
{
    ASSERT_EQ(mkdir(Path("config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("dotfiles").c_str(), 0700), 0);
    const std::string real = Path("dotfiles/app.ini");
    const std::string path = Path("config/app.ini");
    Put(real, "[Settings]\nPreviewPages=0\n");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("../dotfiles/app.ini", path.c_str()), 0);
    // Links where a careless writer would put its new file, at someone else's file.
    const std::string victim = Path("victim");
    Put(victim, "someone else's");
    const std::vector<std::string> traps{path + ".new",
        Path("dotfiles/.app.ini." + std::to_string(getpid()) + "-0.part")};
    for (const std::string& trap : traps)
        ASSERT_EQ(symlink(victim.c_str(), trap.c_str()), 0);

    ProfileFile profile(path);
    profile.Set("Settings", "PreviewPages", "1");
    ASSERT_TRUE(profile.Save());
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Contents(real), "[Settings]\nPreviewPages=1\n");
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(victim), "someone else's");
    for (const std::string& trap : traps) {
        ASSERT_EQ(lstat(trap.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << trap;
    }
    EXPECT_EQ(Names(Path("dotfiles")).size(), 2u) << "the new file went elsewhere or stayed";
    EXPECT_EQ(Names(Path("config")).size(), 2u);
}

// Nothing but a whole profile is written: a longer one, or what is no file,
// stays as it is.
TEST_F(Profile, WhatWasNotReadWholeIsLeftAsItIs)
{
    const std::string path = Path("app.ini");
    std::string big = "[Recent File List]\nFile1=/d/a.txt\n";
    while (big.size() < ProfileFile::kLimit + 1000)
        big += "; a comment that makes the profile longer than it is ever read\n";
    big += "[Settings]\nPreviewPages=3\n";
    Put(path, big);
    const ino_t before = Inode(path);
    ProfileFile profile(path);
    EXPECT_FALSE(profile.ReadWhole());
    EXPECT_EQ(Value(path, "Recent File List", "File1"), "/d/a.txt");
    EXPECT_EQ(Value(path, "Settings", "PreviewPages"), "(none)");
    profile.Set("Recent File List", "File1", "/d/b.txt");
    EXPECT_FALSE(profile.Save());
    EXPECT_EQ(Contents(path), big);
    EXPECT_EQ(Inode(path), before);

    const std::string pipe = Path("pipe.ini");
    testutil::MakePipe(pipe);
    const std::string device = Path("device.ini");
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    for (const std::string& notAFile : {pipe, device}) {
        bool saved = true;
        EXPECT_TRUE(testutil::ReturnsWithoutWaitingOn(pipe, [&] {
            ProfileFile other(notAFile);
            other.Set("Settings", "PreviewPages", "1");
            saved = other.Save();
        }));
        EXPECT_FALSE(saved) << notAFile;
    }
    struct stat info {};
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"app.ini", "device.ini", "pipe.ini"}));
}

// Saves a changed profile as a user who is not root: in a child that drops to
// "nobody" when the test runs as root (for whom every file may be written),
// directly otherwise. "W" when written, "F" when not.
std::string SaveUnprivileged(const std::string& path)
{
    const auto save = [&path] {
        ProfileFile profile(path);
        profile.Set("Settings", "PreviewPages", "9");
        return std::string(profile.Save() ? "W" : "F");
    };
    if (geteuid() != 0)
        return save();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return "no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report = "dropping privileges failed";
        if (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0)
            report = save();
        [[maybe_unused]] const ssize_t sent = write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char piece[256];
    for (ssize_t n; (n = read(channel[0], piece, sizeof piece)) > 0;)
        report.append(piece, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return report;
}

TEST_F(Profile, AReadOnlyProfileKeepsItsModeAndOneTheUserMayNotWriteOrReadIsKept)
{
    // Root may write a read-only profile: it stays read-only.
    const std::string own = Path("own.ini");
    Put(own, "[Settings]\nPreviewPages=0\n");
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    if (geteuid() == 0) {
        ProfileFile profile(own);
        profile.Set("Settings", "PreviewPages", "1");
        ASSERT_TRUE(profile.Save());
        EXPECT_EQ(Value(own, "Settings", "PreviewPages"), "1");
        struct stat info {};
        ASSERT_EQ(stat(own.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
    }

    // In a folder everybody may write in, as a shared one is: the user's own
    // read-only profile, one the user may write but not read, another user's.
    const std::string shared = Path("shared");
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::vector<std::pair<std::string, mode_t>> refused{
        {shared + "/read-only.ini", 0444}, {shared + "/write-only.ini", 0200}, {shared + "/another's.ini", 0644}};
    const passwd* nobody = getpwnam("nobody");
    for (const auto& [path, mode] : refused) {
        Put(path, "; " + path + "\n[Settings]\nPreviewPages=0\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (geteuid() == 0 && mode != 0644) {
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
    }
    for (const auto& [path, mode] : refused) {
        if (geteuid() != 0 && mode == 0644)
            continue;   // the user's own file: nobody else's is at hand
        const ino_t before = Inode(path);
        EXPECT_EQ(SaveUnprivileged(path), "F") << path;
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before) << path;
        EXPECT_EQ(after.st_mode & 07777, mode) << path;
        EXPECT_EQ(Contents(path), "; " + path + "\n[Settings]\nPreviewPages=0\n") << path;
    }
    EXPECT_EQ(Names(shared).size(), refused.size()) << "a save left something behind";
}

}  // namespace
