#include <algorithm>
#include <string>

#include "tools/sampledata/sample_set.h"

namespace SampleData
{

namespace
{
std::string PartnerProperties()
{
    return "<?xml version=\"1.0\"?>\n"
           "<Properties>\n"
           "  <String id=\"ProdName\">Yarv</String>\n"
           "  <String id=\"Title\">Yarv</String>\n"
           "  <Boolean id=\"DefaultWindowed\">true</Boolean>\n"
           "  <String id=\"RegistryKey\">Tavo\\Yarv</String>\n"
           "</Properties>\n";
}

// The program's texts, shown through "[KEY]" lookups.
std::string GameStrings()
{
    return "[LOADING]\n"
           "Loading...\n"
           "\n"
           "[CLICK_TO_START]\n"
           "Click to start!\n";
}

// Placeholder terms for the avatar editor's terms dialog: several paragraphs, so that it scrolls.
std::string EditorTerms()
{
    std::string text = "[MORBEX_TOS]\n";
    for (int i = 1; i <= 8; ++i)
        text += "Sample terms, paragraph " + std::to_string(i) +
                ". These words only fill the terms dialog of the sample data set; they bind no one.\n\n";
    return text;
}

std::string RecordElement(const ResourceIdEntry& entry)
{
    const std::string common = "id=\"" + entry.name + "\" path=\"" + ManifestPath(entry) + "\"";
    switch (entry.kind)
    {
    case ResourceKind::kImage:
    {
        std::string grid;
        if (entry.rows > 1)
            grid += " rows=\"" + std::to_string(entry.rows) + "\"";
        if (entry.cols > 1)
            grid += " cols=\"" + std::to_string(entry.cols) + "\"";
        return "<Image " + common + grid + "/>";
    }
    case ResourceKind::kSound:
        return "<Sound " + common + "/>";
    case ResourceKind::kFont:
        return "<Font " + common + "/>";
    }
    return {};
}

// The groups in the order they first appear in the id list, each listing its records in the order
// its assigner fetches them.
std::string Manifest(const std::vector<ResourceIdEntry>& ids)
{
    std::vector<std::string> groups;
    for (const ResourceIdEntry& entry : ids)
        if (std::find(groups.begin(), groups.end(), entry.group) == groups.end())
            groups.push_back(entry.group);

    std::string text = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    for (const std::string& group : groups)
    {
        std::vector<const ResourceIdEntry*> members;
        for (const ResourceIdEntry& entry : ids)
            if (entry.group == group)
                members.push_back(&entry);
        std::stable_sort(members.begin(), members.end(), [](const ResourceIdEntry* a, const ResourceIdEntry* b) {
            return a->fetchPosition < b->fetchPosition;
        });
        text += "  <Resources id=\"" + group + "\">\n";
        for (const ResourceIdEntry* entry : members)
            text += "    " + RecordElement(*entry) + "\n";
        text += "  </Resources>\n";
    }
    text += "</ResourceManifest>\n";
    return text;
}
} // namespace

void AddPropertiesFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    files.push_back({kPartnerPath, PartnerProperties()});
    files.push_back({kManifestPath, Manifest(ids)});
    files.push_back({kStringsPath, GameStrings()});
    files.push_back({kEditorTermsPath, EditorTerms()});
}

} // namespace SampleData
