#pragma once

// A hundred thousand products are read, written out and parsed in fresh memory at start-up.
// Where the kernel gives transparent huge pages only on request, every 4 KiB of that memory
// faults on its own, and on a virtual machine those faults were a third of the first product
// load. glibc's allocator asks for huge pages when its tunable says so, and tunables are read
// only when a program starts.

namespace vendello::backend {

// Call first thing in main, before any thread: starts the program again in place (same
// process, arguments and environment) with the allocator's huge-page tunable set, when the
// kernel gives huge pages on request and the tunable is not set yet. Returns when nothing is
// to be done or the restart failed; the program then runs on with small pages. In the
// restarted program it puts the environment back as it was given, so that the programs it
// starts in turn get neither the tunable nor the marker. VENDELLO_HUGE_PAGES_TRIED set in the
// environment turns the restart off.
void restart_with_huge_pages(char** argv);

}  // namespace vendello::backend
