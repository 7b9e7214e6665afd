// The cartridge information report behind the Info button.
#include "tab_wsc.h"

void TabWSC::push_info() {}
