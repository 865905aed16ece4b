// The engine's message boxes, shown by the workbench.  Kept in the
// executable so that the library finds it with dlsym at run time.
#include <QString>

#include "workbench/app/message_box.h"

extern "C" __attribute__((visibility("default"))) void QuorvelShowMessageBox(const char* utf8Text,
                                                                             const char* utf8Caption) {
    brumora::ShowMessage(QString::fromUtf8(utf8Text ? utf8Text : ""),
                         QString::fromUtf8(utf8Caption ? utf8Caption : ""));
}
