#include "settings/SettingsFiles.h"
#include "common/Text.h"
#include "settings/Xml.h"

namespace varnholm {

std::string TimedRunsFile::Document(const TimedRunList& list) {
    if (list.empty()) return "<TIMEEXECUTES/>";
    xml::Writer out(256 + list.size() * 400);
    out.Open("TIMEEXECUTES");
    for (const TimedRun& run : list) {
        out.Open("timeExecute");
        out.Leaf("commandOrApplication", run.commandOrApplication);
        out.Leaf("title", run.title);
        out.Leaf("workMode", run.workMode);
        out.Leaf("workMonth", MaskToText(run.workMonth));
        out.Leaf("workDay", MaskToText(run.workDay));
        out.Leaf("workHour", MaskToText(run.workHour));
        out.Leaf("workMinute", MaskToText(run.workMinute));
        out.Leaf("description", run.description);
        out.Close("timeExecute");
    }
    out.Close("TIMEEXECUTES");
    return out.Take();
}

IoResult TimedRunsFile::Parse(std::string_view document, TimedRunList& list, const std::string& name) {
    pugi::xml_document doc;
    if (IoResult parsed = xml::Parse(document, name, doc); !parsed.ok) return parsed;

    TimedRunList result;
    for (pugi::xml_node child : xml::Elements(doc.document_element())) {
        if (std::string_view(child.name()) != "timeExecute") continue;
        const std::vector<pugi::xml_node> fields = xml::Elements(child);
        if (fields.size() < 8) continue;  // a short record cannot be placed by position
        TimedRun run;
        run.commandOrApplication = xml::Text(fields[0]);
        run.title = xml::Text(fields[1]);
        run.workMode = ParseDecimal(xml::Text(fields[2]));
        MaskFromText(xml::Text(fields[3]), run.workMonth);
        MaskFromText(xml::Text(fields[4]), run.workDay);
        MaskFromText(xml::Text(fields[5]), run.workHour);
        MaskFromText(xml::Text(fields[6]), run.workMinute);
        run.description = xml::Text(fields[7]);
        result.push_back(std::move(run));
    }
    list = std::move(result);
    return IoResult::Ok();
}

IoResult TimedRunsFile::Read(const std::string& fullPath, TimedRunList& list) {
    ReadResult file = ReadWholeFile(fullPath);
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return Parse(file.content, list, fullPath);
}

IoResult TimedRunsFile::Load(TimedRunList& list, std::string_view dataDir, std::string_view fileName) {
    const std::string path = JoinPath(dataDir, fileName);
    ReadResult file = ReadWholeFile(path);
    if (file.status == ReadStatus::Missing) return IoResult::Ok();
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return Parse(file.content, list, path);
}

IoResult TimedRunsFile::Write(const TimedRunList& list, const std::string& fullPath, Durability durability,
                                 const FileStamp* unchangedSince) {
    return WriteReadable(fullPath, Document(list), durability, unchangedSince);
}

IoResult TimedRunsFile::Save(const TimedRunList& list, std::string_view dataDir, std::string_view fileName) {
    return Write(list, JoinPath(dataDir, fileName));
}

}  // namespace varnholm
