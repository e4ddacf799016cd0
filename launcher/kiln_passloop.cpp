#include "kiln_passloop.h"

#include "kiln_display_hold.h"
#include "kiln_launcher_logging.h"

#include <exception>

int kiln_passloop::run(const std::function<bool()>& pass)
{
    // Each pass's application object closes its display connection: the display must outlive them.
    const kiln_display_hold display;
    try {
        while (pass()) {
        }
        return 0;
    } catch (int code) {
        if (code == kProgramEnd) {
            qCDebug(lcLauncher) << "the program ends";
            return 0;
        }
        qCCritical(lcLauncher) << "main exception!";
    } catch (const std::exception& e) {
        qCCritical(lcLauncher) << e.what();
    } catch (const char* text) {
        qCCritical(lcLauncher) << text;
    } catch (...) {
        qCCritical(lcLauncher) << "main exception!";
    }
    return 1;
}
