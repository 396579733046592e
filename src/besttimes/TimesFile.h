// What the windows need of the best-times file: read it once at start-up, write it after
// every completed change of the table.
#pragma once

class TimesFile {
public:
    virtual ~TimesFile() = default;
    virtual void LoadTimes() = 0;
    virtual void SaveTimes() = 0;
};
