// Finding the stored site for an address among 10,000 encrypted site dumps,
// beside decrypting the same files alone, in the same run.
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteDumpFormat.h"
#include "plugins/sitemanager/clsSiteMan.h"

#include "common/crypto/clsCryptoAPI.h"
#include "common/settings/AppPath.h"
#include "platform/core/AtomicFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace pel::siteman;
constexpr int kSites = 10000;

const fs::path& folder()
{
    static QTemporaryDir dir;
    static const fs::path path = [] {
        const fs::path root = dir.path().toStdString();
        fs::create_directory(root / "Dump");
        pel::common::clsCryptoAPI crypto;
        for (int i = 0; i < kSites; ++i) {
            SiteInfo s;
            s[InfoField::PageTitle] = "Site " + std::to_string(i);
            s[InfoField::PageURL] = "http://site" + std::to_string(i) + ".example/login.asp";
            s[InfoField::Date] = "17.12.2026 10:00:00";
            s[InfoField::Style] = "site" + std::to_string(i) + ".example/secure";
            std::vector<FieldRecord> fields;
            for (const char* name : {"user", "email", "remember"})
                fields.push_back(
                    {std::string("<input name=\"") + name + "\" value=\"value of " + name + "\" size=\"20\">", name,
                     "text", std::string("value of ") + name});
            fields.push_back({"<input type=\"password\" name=\"pass\" value=\"\">", "pass", "password", "secret"});
            const auto dump = SiteDumpFormat::compose(s, fields, "none");
            const std::string name = "SITE" + std::to_string(i) + ".pmc";
            (void)pel::platform::writeFileAtomically(root / "Dump" / name, crypto.CryptText(dump->text), 0600);
        }
        return root;
    }();
    return path;
}

void BM_DecryptAllSiteFiles(benchmark::State& state)
{
    const fs::path dump = folder() / "Dump";
    for (auto _ : state) {
        pel::common::clsCryptoAPI crypto;
        std::size_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(dump))
            bytes += crypto.DeCryptFile(entry.path().string()).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DecryptAllSiteFiles)->Unit(benchmark::kMillisecond);

// One lookup as a fill does it: list the stored sites, then find the one for
// the address (no password asked) and read its dump.
void findSite(benchmark::State& state, pel::com::Dispatch& siteMan)
{
    siteMan.call("GetAllDumpsInfo");
    pel::com::Variant url = "http://site9876.example/login.asp";
    if (siteMan.call("FindSiteToBeFilled", pel::com::byRef(url)).toString().empty())
        state.SkipWithError("the stored site was not found");
}

// The site manager object lives as long as its host: after its first look,
// it reads again only the dumps that changed.
void BM_FindStoredSiteForAddress(benchmark::State& state)
{
    pel::common::SetAppPathOverride(folder());
    moduleState() = ModuleState{};
    moduleState().setMasterPassword("none_set_pw");
    const auto siteMan = pel::com::makeRef<clsSiteMan>();
    siteMan->call("GetAllDumpsInfo");
    for (auto _ : state)
        findSite(state, *siteMan);
}
BENCHMARK(BM_FindStoredSiteForAddress)->Unit(benchmark::kMillisecond);

// The first look after the start: every dump is read once.
void BM_FindStoredSiteForAddressFirstTime(benchmark::State& state)
{
    pel::common::SetAppPathOverride(folder());
    const auto siteMan = pel::com::makeRef<clsSiteMan>();
    for (auto _ : state) {
        state.PauseTiming();
        moduleState() = ModuleState{};
        moduleState().setMasterPassword("none_set_pw");
        state.ResumeTiming();
        findSite(state, *siteMan);
    }
}
BENCHMARK(BM_FindStoredSiteForAddressFirstTime)->Unit(benchmark::kMillisecond);

// Reading the info fields of a dump without an alias whose page holds the
// alias's start marker over and over: the time grows with the size of the file
// (the complexity line should say N).
void BM_ReadDumpOfManyAliasStartMarkers(benchmark::State& state)
{
    SiteInfo s;
    s[InfoField::PageTitle] = "Markers";
    const auto dump = SiteDumpFormat::compose(s, {}, "none");
    std::string text = dump->text;
    const std::size_t alias = text.find("@10_peltag");
    text.erase(alias, text.find("peltag_@10") + 10 - alias);
    std::string page;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        page += "@10_peltag ";
    text.insert(text.rfind("<input type=\"hidden\" name=\"Passwords\""), page);
    for (auto _ : state)
        benchmark::DoNotOptimize(SiteDumpFormat::readInfo(text));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDumpOfManyAliasStartMarkers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
