// Children that write the prefs file and a hero's save record in a loop are killed with SIGKILL
// at random moments. After every kill the file parses and holds at least the last value the child
// acknowledged, with the record written alongside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/JsonLimits.h"

namespace wg::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What a hero's save looks like in the store: money, level and the inventory record as text.
void writeHeroSave(int n) {
    Prefs::setInt("MoneyNoob", n);
    Prefs::setFloat("NoobLvl", static_cast<float>(n % 50) + 0.5f);
    Json record = {{"ammoCount", {n, 0, 0, 0, 0, 0}},
                   {"res", {1, 2, 3}},
                   {"typeOfWeaponUse", {1, 0, 0, 0, 0}},
                   {"typeOfQualityStaff", {2, 0, 0, 0, 0}},
                   {"notEmpty", {true, false, false, false, false}},
                   {"armorPlayer", 30},
                   {"selectedPet", 0},
                   {"buyedPet", {false, false, false, false, false}}};
    Prefs::setString("InvSaveNoob", record.dump());
}

[[noreturn]] void writeUntilKilled(const std::string& path, int ackFd) {
    Log::setEcho(false);
    Prefs::open(path);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);  // never outlive the test
    for (int n = Prefs::getInt("MoneyNoob") + 1; std::chrono::steady_clock::now() < until; ++n) {
        writeHeroSave(n);
        if (!Prefs::save()) ::_exit(2);
        if (::write(ackFd, &n, sizeof n) != sizeof n) ::_exit(3);  // acknowledged: the write is durable
    }
    ::_exit(0);
}

int lastAcknowledged(int fd, int before) {
    int n = 0, last = before;
    while (::read(fd, &n, sizeof n) == sizeof n) last = n;
    return last;
}

TEST(KillDuringSave, EveryKillLeavesAParsableFileWithTheLastAcknowledgedSave) {
    Log::setEcho(false);
    const fs::path dir = fs::temp_directory_path() / ("wg-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    std::mt19937 random(21);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    constexpr int kKills = 200;
    int acknowledged = 0, killedMidRun = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int kill = 0; kill < kKills && std::chrono::steady_clock::now() < deadline; ++kill) {
        int ack[2];
        ASSERT_EQ(::pipe2(ack, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            writeUntilKilled(path, ack[1]);
        }
        ::close(ack[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidRun;
        acknowledged = lastAcknowledged(ack[0], acknowledged);
        ::close(ack[0]);

        if (acknowledged == 0) continue;  // killed before its first save: nothing was promised
        Json doc;
        std::string error;
        ASSERT_TRUE(JsonLimits::load(path, doc, error)) << "after kill " << kill << ": " << error;
        const int money = doc["ints"].value("MoneyNoob", -1);
        ASSERT_GE(money, acknowledged) << "after kill " << kill;
        Json record;
        ASSERT_TRUE(JsonLimits::parse(doc["strings"].value("InvSaveNoob", ""), "record", record, error)) << error;
        EXPECT_EQ(record["ammoCount"][0], money) << "the record and the money are one write";
    }
    EXPECT_GE(killedMidRun, kKills * 9 / 10);  // the children were killed, not finished
    EXPECT_GT(acknowledged, 0);
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir))
        temporaries += e.path().string().find(".tmp") != std::string::npos;
    EXPECT_LE(temporaries, 1);  // what each kill left is cleared by the next start
    fs::remove_all(dir);
    Prefs::reset();
}

}  // namespace
}  // namespace wg::test
