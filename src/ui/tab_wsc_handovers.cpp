// The hand-overs: the workbench slots that give work to a job.
#include "tab_wsc.h"

TabWSC::~TabWSC() = default;

void TabWSC::push_read_rom() {}
void TabWSC::push_read_ram() {}
void TabWSC::push_write_flash() {}
void TabWSC::push_write_ram() {}
