// What the windows need of the best-times file: read it once at start-up, write it after
// every completed change of the table.
#pragma once

class TimesFile {
public:
    virtual ~TimesFile() = default;
    virtual void LoadTimes() = 0;
    // False when the file could not be written; the table stays as it is in memory.
    virtual bool SaveTimes() = 0;
};
