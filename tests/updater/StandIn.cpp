// A stand-in for the main program: a program of this computer carrying the
// version marker, which answers --version as the main program does and,
// started without arguments, notes the folder it was started in. The tests
// give it other versions by changing the marker's digits in a copy of it.
#include <cstdio>
#include <unistd.h>

[[gnu::used]] static const char fileVersionMarker[] = "TESSELIN_FILE_VERSION=1.0.0.0";
// The version it answers: the marker's, unless a test made it another.
[[gnu::used]] static const char answered[] = "ANSWERED_VERSION=1.0.0.0";

int main(int argc, char *[])
{
    if (argc > 1) {
        // Read from the file's own bytes, never a copy the compiler made.
        const char *version = answered + 17;
        asm volatile("" : "+r"(version));
        std::printf("Stand-in TESSELIN_FILE_VERSION=%s\n", version);
        return 0;
    }
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 1;
    std::FILE *note = std::fopen("started-in.tmp", "w");
    if (!note)
        return 1;
    std::fprintf(note, "%s\n", folder);
    std::fclose(note);
    return std::rename("started-in.tmp", "started-in") == 0 ? 0 : 1;
}
