// The rules see Qt Core and each other, nothing above them: built with the
// include folders zel_rules hands on, neither bZel, the platform seam nor a
// widget header can be found. A rule file that needs one does not compile.
#include "timetext.h" // a rule header is found

#if __has_include("bzel.h")
#error "the rules' include folders reach bZel"
#endif
#if __has_include("platform.h")
#error "the rules' include folders reach the platform seam"
#endif
#if __has_include("native.h")
#error "the rules' include folders reach the system files"
#endif
#if __has_include(<QWidget>)
#error "the rules' include folders reach Qt Widgets"
#endif
