// The command line's answers on the standard output or error, in the
// locale's encoding.
#include "native.h"

#include <cstdio>

namespace zel::native {

void tellPlayer(const QString& text, bool error) {
    std::FILE* stream = error ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace zel::native
