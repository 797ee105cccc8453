// The ordered list of tables to load. Load() loads the next table that is not loaded yet, one
// per call, so a loading screen can spread the tables over frames; Load(csv) loads one given
// table on demand. The manager refers to the tables; their owner keeps them alive.
#pragma once

#include <string>
#include <vector>

#include "core/g_csv_parser.h"

class GCSVManager {
  public:
    struct S_Load {
        GCSVParser* csv = nullptr;
        std::string strFile;  // text resource key, e.g. "Data/interview - dSay"
        // The line at which the text failed to parse (a column named twice), else 0. Such a
        // table is not tried again: its text would fail the same way, and the rows it
        // delivered before the failure would be appended a second time.
        int failedLine = 0;
        // The text resource was not there when last tried: said once.
        bool missing = false;
    };

    // Registers a table under its text resource key (no check for repeats).
    void Add(GCSVParser& csv, std::string strFile);

    // Loads the next table, from the cursor on, that is not loaded (and has not failed); true
    // when a load was made (found, missing or failed), false when the end of the list was
    // reached (the cursor goes back to 0).
    bool Load();
    // Loads this table now unless it is loaded; false when it is loaded, has failed or is not
    // registered. The latest registration of the table is the one used. The cursor does not
    // move.
    bool Load(GCSVParser& csv);

    const std::vector<S_Load>& listLoad() const { return m_listLoad; }
    int selLoad() const { return m_nSelLoad; }

  private:
    // Sets the table's file, reads the text resource and parses it. A missing resource leaves
    // the table released (not loaded); a text that fails to parse leaves it not loaded with the
    // rows delivered so far. Either is one log line, and the caller goes on.
    void _Load(S_Load& stData);

    std::vector<S_Load> m_listLoad;
    int m_nSelLoad = 0;
};
