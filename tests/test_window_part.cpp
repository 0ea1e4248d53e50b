// The window part as a file of its own: taken only when it is the very build the program
// carries, and the program starts either way.
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BoardTestSupport.h"
#include "front/ElfBuildId.h"

using namespace varnholm;
using namespace varnholm::testing;

// Checks build ids and loaded lengths read from ELF images, then runs the program itself with
// different things lying beside it. The id found by walking this process's mapped note segments is
// the reference for what ElfBuildId finds in the file's bytes. The same id locates the note inside
// the image, so copies can be damaged at known offsets. The program runs are compiled only when
// the build defines both VARNHOLM_PROGRAM and VARNHOLM_WINDOW_PART.
extern "C" const char __executable_start;  // the linker's: where this program is mapped

namespace {

// This program's build id as the loader mapped its notes: read from memory, not from the file.
std::string LoadedBuildId() {
    // Stays empty when no note matches, which the size assertion in the first test catches before
    // two empty ids could compare equal.
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE) continue;
                // p_vaddr is relative to where the program was loaded, so the load address has to
                // be added.
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
                const char* end = at + segment.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const char* name = at + sizeof *note;
                    // Name and descriptor are padded to 4 bytes: a size of 5 takes 8, while "GNU"
                    // with its NUL takes exactly 4.
                    const char* desc = name + ((note->n_namesz + 3) & ~3u);
                    if (note->n_type == NT_GNU_BUILD_ID && std::memcmp(name, "GNU", 4) == 0) {
                        *static_cast<std::string*>(out) = std::string(desc, note->n_descsz);
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the first entry is the program itself
        },
        &id);
    return id;
}

std::string Head(const std::string& path, std::size_t size = 64 * 1024) { return ReadText(path).substr(0, size); }

}  // namespace

TEST(ElfBuildId, AFileGivesTheIdTheLoaderSaw) {
    const std::string loaded = LoadedBuildId();
    ASSERT_EQ(loaded.size(), 20u);  // the linker's SHA-1
    EXPECT_EQ(ElfBuildId(Head("/proc/self/exe")), loaded);
    EXPECT_EQ(ElfBuildId(ReadText("/proc/self/exe")), loaded);
    // What the loader maps ends inside the file, past its code.
    const auto mapped = ElfLoadedLength(Head("/proc/self/exe"));
    // This function lies in the mapped code, so its distance from the program's start is a lower
    // bound for the length.
    EXPECT_GT(mapped, reinterpret_cast<std::uintptr_t>(&LoadedBuildId) - reinterpret_cast<std::uintptr_t>(&__executable_start));
    EXPECT_LE(mapped, std::filesystem::file_size("/proc/self/exe"));
}

TEST(ElfBuildId, BrokenOrCutImagesHaveNone) {
    const std::string good = Head("/proc/self/exe");
    const std::size_t desc = good.find(LoadedBuildId());
    ASSERT_NE(desc, std::string::npos);
    // 12 bytes of header and 4 of name: the note starts 16 bytes before the id. The assertion
    // above must come first, as npos would give a meaningless offset.
    const std::size_t note = desc - sizeof(Elf64_Nhdr) - 4;  // the header, then "GNU\0"
    // The type of the value decides how many bytes are overwritten, hence the casts in the cases:
    // a plain int for EI_CLASS would also spoil the three bytes after it.
    const auto with = [&good](std::size_t at, auto value) {
        std::string image = good;
        std::memcpy(image.data() + at, &value, sizeof value);
        return image;
    };
    // The huge values probe for wrap-around: an offset of 2^64 - 9 plus one 56-byte program header
    // comes to 47, which looks as if it lay inside the image.
    const struct {
        const char* what;
        std::string image;
        bool headersRead;  // the notes are broken, not the headers
    } cases[] = {
        {"nothing", "", false},
        {"a header cut short", good.substr(0, 40), false},
        {"no ELF magic", with(0, '\x7e'), false},
        {"a 32-bit image", with(EI_CLASS, char(ELFCLASS32)), false},
        {"program headers past the end", with(offsetof(Elf64_Ehdr, e_phoff), Elf64_Off(good.size() - 8)), false},
        {"program headers at the end of the address space", with(offsetof(Elf64_Ehdr, e_phoff), ~Elf64_Off(0) - 8), false},
        {"more program headers than there are", with(offsetof(Elf64_Ehdr, e_phnum), Elf64_Half(0xFFFF)), false},
        {"a name longer than the notes", with(note + offsetof(Elf64_Nhdr, n_namesz), Elf64_Word(0xFFFFFFF0)), true},
        {"an id longer than the notes", with(note + offsetof(Elf64_Nhdr, n_descsz), Elf64_Word(0xFFFFFFF0)), true},
        {"the notes cut in the id", good.substr(0, desc + 5), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElfBuildId(c.image), "") << c.what;
        // The length depends on the headers alone, so it must still be found where only the notes
        // are damaged or cut.
        EXPECT_EQ(ElfLoadedLength(c.image) > 0, c.headersRead) << c.what;
    }
}

#if defined(VARNHOLM_PROGRAM) && defined(VARNHOLM_WINDOW_PART)
namespace {

// A copy of the program alone in a folder, and what may lie beside it.
class PartBesideTheProgram : public ::testing::Test {
protected:
    // Declared before the part's path, whose initializer uses it.
    TempDir dir;
    std::string part = dir / "varnholm-window.so";

    void SetUp() override {
        std::filesystem::copy_file(VARNHOLM_PROGRAM, dir / "varnholm");
        std::filesystem::create_directories(dir / "home");
    }
    // The bindings of a board: the window part's work, done before any display is asked for.
    int PrintBindings(std::string& output) {
        // A hang ends in timeout's own non-zero status, so it fails the case instead of blocking
        // the tests. Errors join the output and so appear in the failure message.
        const std::string command = "cd '" + dir.path().string() + "' && HOME='" + (dir / "home") +
                                    "' XDG_CONFIG_HOME='" + (dir / "home") +
                                    "' timeout 30 ./varnholm --print-bindings sway 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        // Reads until the program closes its end, so it can't block on a full pipe while pclose
        // waits for it.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        return pclose(pipe);
    }
};

}  // namespace

TEST_F(PartBesideTheProgram, TheProgramStartsWhateverLiesBesideIt) {
    const std::string real = ReadText(VARNHOLM_WINDOW_PART);
    const struct {
        const char* what;
        // Plain function pointers, so the lambdas capture nothing and get both strings as
        // arguments.
        void (*make)(const std::string& part, const std::string& real);
    } cases[] = {
        {"nothing", [](const std::string&, const std::string&) {}},
        {"its own part", [](const std::string& p, const std::string& r) { WriteText(p, r); }},
        {"a link to its own part",
         [](const std::string& p, const std::string&) { std::filesystem::create_symlink(VARNHOLM_WINDOW_PART, p); }},
        {"its own part cut after the notes", [](const std::string& p, const std::string& r) { WriteText(p, r.substr(0, 65536)); }},
        {"another build's program", [](const std::string& p, const std::string&) { WriteText(p, ReadText("/proc/self/exe")); }},
        {"a pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        // Clears a file, pipe, folder or nothing at all. A link is removed without touching its
        // target; left in place, it could lead the next case's write into the built part itself.
        std::filesystem::remove_all(part);
        c.make(part, real);
        std::string output;
        EXPECT_EQ(PrintBindings(output), 0) << c.what << ": " << output;
        // A zero status alone would also pass for a program that printed nothing.
        EXPECT_NE(output.find("bindsym"), std::string::npos) << c.what << ": " << output;
    }
}
#endif
