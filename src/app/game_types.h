// Makes every game component known to scene files and the script driver.
#pragma once

namespace zh {
// Safe to call more than once.
void RegisterGame();
}  // namespace zh
