// The parameter record of an analysis run on the loaded data, with its own binary file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/name_list.h"

namespace korva::gui {

class CDataTable;

class CSettingsRecord {
public:
    explicit CSettingsRecord(const CDataTable& table);
    virtual ~CSettingsRecord() = default;

    // The previous optI.
    int Complete();
    void FreeMembers();
    // Copies the settings into other; strings and varListA are copied, not shared.
    void CopyTo(CSettingsRecord& other) const;
    // 1, or 0 after the two boxes.
    int SaveSettings(const std::string& path) const;
    // 1, or 0 after the boxes with the record unchanged.
    int LoadSettings(const std::string& path);

    std::unique_ptr<std::vector<std::string>> strings;
    int attrA = 0, attrB = 0;
    std::string textA, textB;
    int optA = -1;
    int optB = 1;
    int caseCount = 0;
    int16_t shortA = -1;
    int16_t shortB = 0;
    std::string textC;
    int16_t shortC = 6;
    int intA = 0;
    int listCapacity = 0;
    int listCount = 0;
    std::unique_ptr<std::vector<int>> list;
    int optC = -1;
    int caseCount2 = 0;
    int optD = 0;
    int16_t shortD = 1;
    int optE = 0, optF = 0;
    int optG = 10;
    std::vector<char> bufA, bufB;
    int intB = 0;
    int optH = 0;
    int optI = 1;
    int16_t shortE = 0;
    std::unique_ptr<std::vector<int>> perCase;
    float thresholdA = 0.01f, thresholdB = 0.01f;
    int optJ = -1;
    int16_t shortF = 0;
    std::unique_ptr<CWordArray> varListA;
    int16_t shortG = 0;
    std::vector<char> buffer;
    std::unique_ptr<CWordArray> varListB;
    int spareInt = 0;
    int16_t shortH = 1;

    std::function<void(const std::string&)> box;
};

}  // namespace korva::gui
