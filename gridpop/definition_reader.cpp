/*
 * Builds the tables of a grid popup from its definition file, together with the poll request for
 * each. iBuildService reads the settings common to all tables and works out the section names; for
 * each section a SectionReader fills a GridTable and collects the object names, and BuildRequest
 * turns those names into a request. The steps share the GridTable, and their order matters:
 * objects are counted before columns and formulas are checked against that count. Errors come back
 * as POPERR codes, with 0 for success.
 */
#include "gridpop/definition_reader.h"

#include <bit>
#include <cstring>

#include "platform/system/text.h"
#include "popups/frame/popup_trace.h"

namespace marquent::gridpop {
namespace {

// The limit for the popup's title and for the names of columns; longer ones are cut without an
// error.
constexpr size_t kMaxName = 29;
// A source index key owns a block of this many source indexes: key 3 covers 300000 to 399999.
constexpr int kSourceIndexUnit = 100000;
constexpr int kLastSourceIndex = 99999;
// The greatest key whose last source index is still a 32-bit index.
constexpr int kMaxSourceIndexKey = (INT32_MAX - kLastSourceIndex) / kSourceIndexUnit;
constexpr int kDefaultTables = 3;

// What all tables of the popup start from; a section's own GetTable can still override the walk
// flag.
struct General {
    std::string title;
    WORD flags = 0;
};

General ReadGeneral(const PopupDefinition& file, POPBROKER& descriptor) {
    General general{file.Text("General", "TitleString").value_or("Popup").substr(0, kMaxName)};
    if (file.IsYes("General", "GetTable"))
        general.flags |= kTableWalked;
    // Only a value that begins with n turns sorting off; without the key the table is sorted.
    if (ToLower(file.Text("General", "Sort").value_or("")).starts_with('n'))
        general.flags |= kTableUnsorted;
    const std::string display = ToUpper(file.Text("General", "Display").value_or(""));
    if (display == "LIST2COL")
        general.flags |= kTableTwoColumns;
    // Unlike the other settings this one goes into the caller's descriptor, not into the flags of
    // a table.
    if (display == "GROUPBAR")
        descriptor.dwOption |= kOptionGroupBar;
    return general;
}

// The sections of the tables: "Ifs-0", "Ifs-1", ... for "Ifs-", or the entry alone. A popup holds
// three tables, and leaves out the sections beyond them.
std::vector<std::string> TableSections(const PopupDefinition& file, const std::string& entry) {
    const size_t dash = entry.find('-');
    if (dash == std::string::npos)
        return {entry};
    // Anything after the first dash is dropped, so "Ifs-" and "Ifs-2" give the same list.
    const std::string prefix = entry.substr(0, dash + 1);
    const int count = std::min(file.Number("General", "TagCount", kDefaultTables), kMaxTables);
    std::vector<std::string> sections;
    // A negative TagCount would turn into a huge size here. With a count of 0 or less the list
    // stays empty, and iBuildService reports a definition error.
    sections.reserve(std::max(count, 0));
    for (int n = 0; n < count; ++n)
        sections.push_back(prefix + std::to_string(n));
    return sections;
}

// The greatest upper end that a walk of the table may reach.
MibInstance WalkEnd(int srcIndexKey) {
    MibInstance end;
    // Filling with 0xFF puts the unsigned fields at their maximum. Pointers must not keep that
    // pattern, and signed fields would read as -1, so both are set one by one below.
    std::memset(static_cast<void*>(&end), 0xFF, sizeof end);
    end.lpNameWords = {};
    end.lpName = {};
    end.lpNameBytes = {};
    end.lIndex = INT32_MAX;
    end.lSubIndex = INT32_MAX;
    if (srcIndexKey > 0)
        end.lSrcIndex = srcIndexKey * kSourceIndexUnit + kLastSourceIndex;
    end.wReserved = 0x7FFF;
    return end;
}

// Reads one section into one table. It keeps references to the file and the table, so both have to
// outlive it.
class SectionReader {
public:
    SectionReader(const PopupDefinition& file, std::string section, GridTable& table)
        : m_file(file), m_section(std::move(section)), m_table(table) {}

    // 0, or a PopupError; a table without objects has an object count of 0.
    int Read(ObjectNames& objects) {
        // The keys come first, since the list of objects depends on IndexOffset.
        ReadKeys();
        if (const int error = ReadObjects(objects); error || m_table.objectCount == 0)
            return error;
        // The greatest key is 21473: its walk ends at 21473 * 100000 + 99999 = 2147399999, while
        // key 21474 would pass INT32_MAX. A key of 0 or less counts as no key.
        if (m_table.indexOffset > m_table.objectCount || m_table.srcIndexKey > kMaxSourceIndexKey)
            return POPERR_DEFINITION;
        return ReadItems();
    }

private:
    std::optional<std::string> Text(std::string_view key) const {
        return m_file.Text(m_section, key);
    }
    int Number(std::string_view key) const { return m_file.Number(m_section, key); }

    void ReadKeys() {
        GridTable& table = m_table;
        table.section = m_section;
        // Without the key the table keeps what General said; with it, any value that does not
        // begin with y turns the walk off.
        if (const std::optional<std::string> walked = Text("GetTable"))
            table.flags = ToLower(*walked).starts_with('y') ? table.flags | kTableWalked
                                                            : table.flags & ~kTableWalked;
        table.popMenu = Text("PopMenu").value_or("");
        if (const int type = Number("DeviceType"))
            OfDeviceType(static_cast<WORD>(type));
        table.srcIndexKey = Number("SrcIndexKey");
        table.encodeFactor = Number("EncodeFactor");
        table.indexOffset = std::max(Number("IndexOffset"), 0);
        table.indexDescription = Text("IndexDesc").value_or("");
    }

    // The table is of another device: its cells, its name in Options and the popups that its
    // rows open are that device's.
    void OfDeviceType(WORD type) {
        AGENTDESC& device = m_table.Descriptor().stDesc;
        device.wDeviceType = type;
        // The id and the names follow from the type, so they are renewed with it, in this order,
        // as the names are looked up from the changed descriptor.
        device.ulDeviceDBID = dwGetDeviceDBID(type);
        m_table.names = DeviceNames::Of(device);
    }

    // Gives the keys of the objects to poll and sets the table's counts. Without groups,
    // IndexOffset 2 and ObjectCount 5 give O2, O3 and O4: the objects before the offset are
    // counted but not polled. With two objects to a group and iLine 5 (bits 0 and 2), the keys are
    // O00, O01, O20 and O21, for an object count of 4 and a group count of 2.
    std::vector<std::string> ObjectKeys() {
        GridTable& table = m_table;
        std::vector<std::string> keys;
        table.objectsPerGroup = std::max(Number("GroupObjectCount"), 0);
        if (table.objectsPerGroup == 0) {
            table.objectCount = std::max(Number("ObjectCount"), 0);
            for (int n = table.indexOffset; n < table.objectCount; ++n)
                keys.push_back(Format("O%d", n));
            return keys;
        }
        // Groups are polled object by object, so a walk or an index offset set earlier is undone.
        table.flags &= ~kTableWalked;
        table.indexOffset = 0;
        const auto shown = static_cast<WORD>(table.Descriptor().iLine);
        const std::vector<std::string> groupNames = SplitList(Text("GroupDesc").value_or(""), ",");
        for (size_t group = 0; group < kMaxGroups; ++group) {
            if ((shown >> group & 1) == 0)
                continue;
            for (int n = 0; n < table.objectsPerGroup; ++n)
                keys.push_back(Format("O%zu%d", group, n));
            // The name goes by the group's own number, not by its place among the shown ones. A
            // missing name becomes empty, which keeps groupNames and the shown groups in step.
            table.groupNames.push_back(group < groupNames.size() ? groupNames[group] : "");
        }
        table.groupCount = table.groupNames.size();
        table.objectCount = static_cast<int>(keys.size());
        return keys;
    }

    int ReadObjects(ObjectNames& objects) {
        for (const std::string& key : ObjectKeys()) {
            const std::optional<std::string> entry = Text(key);
            // Every counted object must have its line; one gap refuses the whole popup.
            if (!entry)
                return POPERR_NOFORMULAMAP;
            objects.Add(*entry);
        }
        m_table.formulaCount = std::max(Number("FormulaCount"), 0);
        // Objects come first, then formulas, then one slot more: 5 objects and 2 formulas make 8
        // slots, with F1 in slot 5 + 1 = 6.
        m_table.objects.assign(m_table.objectCount + m_table.formulaCount + 1, {});
        m_table.ReplyCounter().current = 1;
        return 0;
    }

    int ReadItems() {
        GridTable& table = m_table;
        const int count = std::min<int>(Number("ItemCount"), kMaxColumns);
        for (int j = 0; j < count; ++j) {
            GridItem& item = table.items.emplace_back();
            const std::string entry = Text(Format("I%d", j)).value_or("");
            const size_t comma = entry.find(',');
            // The name ends at the comma or the slash, whichever is first: "Errors/s,F0" is named
            // "Errors".
            item.name = entry.substr(0, std::min({comma, entry.find('/'), kMaxName}));
            // An entry without a comma shows the object with the column's own number, so column 4
            // needs at least 5 objects.
            item.operand = comma == std::string::npos ? j : kNoOperand;
            if (comma == std::string::npos && j >= table.objectCount)
                return POPERR_DEFINITION;
            if (comma != std::string::npos)
                if (const int error = ReadOperand(Trim(entry.substr(comma + 1)), item))
                    return error;
            if (item.rate == RateKind::None)
                item.skipsFirstPass = -1;
        }
        // Checked last, but against the object count, which has been fixed since ReadObjects.
        return IndexDescriptionFits() ? 0 : POPERR_DEFINITION;
    }

    // "O3", or "F1" and that formula; anything else leaves the column without an operand, which a
    // table of one line fills with the device's name. A formula may be a rate kind alone
    // ("F0=;GroupRate"): a GroupRate column takes its values from the groups' objects.
    int ReadOperand(std::string_view reference, GridItem& item) {
        GridTable& table = m_table;
        // The min is for an empty reference ("Name,"), where substr(1) would throw.
        const int number = LeadingInteger(reference.substr(std::min<size_t>(1, reference.size())));
        if (reference.starts_with('O') || reference.starts_with('o')) {
            item.operand = number;
            return number >= 0 && number < table.objectCount ? 0 : POPERR_DEFINITION;
        }
        if (!reference.starts_with('F') && !reference.starts_with('f'))
            return 0;
        if (number < 0 || number >= table.formulaCount)
            return POPERR_DEFINITION;
        const std::string text = Text(Format("F%d", number)).value_or("");
        const size_t semicolon = text.find(';');
        if (semicolon != std::string::npos) {
            const std::string_view rate = std::string_view(text).substr(semicolon + 1);
            // The comparison is exact, in case and in blanks; any other word leaves the column
            // without a rate and raises no error.
            item.rate = rate == "TableRate"   ? RateKind::TableRate
                        : rate == "GroupRate" ? RateKind::GroupRate
                                              : RateKind::None;
        }
        const std::string formula(Trim(text.substr(0, semicolon)));
        // Set before the test for an empty formula, so that a column with a rate kind alone still
        // has its slot behind the objects.
        item.operand = number + table.objectCount;
        if (formula.empty())
            return 0;
        int error = kFormulaOk;
        item.formula.reset(lpParseFormula(formula, error));
        const size_t operands = table.objects.size();
        // A formula that refers to more operands than the table has slots is refused here, before
        // any evaluation could index past the end.
        if (error || !item.formula || FormulaOperandCount(*item.formula) > operands)
            return POPERR_DEFINITION;
        return 0;
    }

    // Every part of the description that names an object, such as O1, must name one that exists;
    // parts without a capital O are let through.
    bool IndexDescriptionFits() const {
        for (const std::string& token : SplitList(m_table.indexDescription, ",")) {
            const size_t letter = token.find('O');
            if (letter == std::string::npos)
                continue;
            const int number = LeadingInteger(std::string_view(token).substr(letter + 1));
            if (number < 0 || number >= m_table.objectCount)
                return false;
        }
        return true;
    }

    const PopupDefinition& m_file;
    std::string m_section;
    GridTable& m_table;
};

// The display type of each polled object, and the request.
int BuildRequest(GridTable& table, const ObjectNames& objects) {
    OwnedBlock objectData = objects.LookUp();
    if (!objectData)
        return POPERR_MIB;
    {
        // Locked in a block of its own, so that the lock is gone before objectData is moved into
        // the request.
        const LockedBlock lock = objectData.Lock();
        const std::span<MibObjectRecord> records = MibObjectList(lock.Data()).Records();
        // Records exist only for polled objects, so record 0 belongs to slot indexOffset. The
        // second condition keeps a longer list from writing past the table's slots.
        for (size_t n = 0; n < records.size() && n + table.indexOffset < table.objects.size(); ++n)
            table.objects[n + table.indexOffset].displayType = ApplyDisplayType(records[n]);
    }
    POPBROKER& descriptor = table.Descriptor();
    if (!table.Has(kTableWalked))
        return BuildPollRequest(std::move(objectData), descriptor, table.service);
    // The walk starts at the first source index of the key's block, and WalkEnd stops it at the
    // last: 300000 and 399999 for key 3.
    if (table.srcIndexKey > 0)
        descriptor.stInst.lSrcIndex = table.srcIndexKey * kSourceIndexUnit;
    const MibInstance end = WalkEnd(table.srcIndexKey);
    return BuildPollRequest(std::move(objectData), descriptor, table.service, &end);
}

}  // namespace

// Appends the finished tables to the caller's list, which should come in empty, as the final test
// looks at the whole list. After an error, the tables completed before it are still there.
int iBuildService(POPBROKER& descriptor, Tables& tables) {
    const PopupDefinition file(descriptor);
    const General general = ReadGeneral(file, descriptor);
    const std::optional<std::string> entry = file.FindSection(descriptor, true);
    if (!entry)
        return POPERR_NOFORMULAMAP;
    for (const std::string& section : TableSections(file, *entry)) {
        std::unique_ptr<GridTable> table = GridTable::Make(descriptor);
        if (!table)
            return POPERR_NOMEM;
        table->title = general.title;
        // Set before the section is read, since its GetTable changes these flags.
        table->flags = general.flags;
        ObjectNames objects;
        if (const int error = SectionReader(file, section, *table).Read(objects))
            return error;
        // The first section without objects ends the list, so sections numbered after it are not
        // read. This is no error unless it is the very first one.
        if (table->objectCount == 0)
            break;
        table->objectNames = objects.Names();
        if (const int error = BuildRequest(*table, objects))
            return error;
        tables.push_back(std::move(table));
    }
    return tables.empty() ? POPERR_DEFINITION : 0;
}

}  // namespace marquent::gridpop
