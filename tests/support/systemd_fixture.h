#pragma once

// A machine's systemd units for tests: unit files in the user's and the system's folders of
// a test environment, laid out as a Debian system lays them out, and a fake `systemctl` that
// records its arguments and makes or takes away the links as the real one would.

#include <filesystem>
#include <string>

#include "support/fake_program.h"
#include "support/test_environment.h"

namespace ormelin::test {

// A unit file: [Service] with this ExecStart (none when empty) and [Install] with these lines.
inline std::string serviceUnit(const std::string& execStart, const std::string& install = "WantedBy=multi-user.target\n")
{
    std::string text = "[Unit]\nDescription=test unit\n\n[Service]\n";
    if (!execStart.empty())
        text += "ExecStart=" + execStart + "\n";
    return text + "\n[Install]\n" + install;
}

inline std::string timerUnit(const std::string& timerLines = "", const std::string& install = "WantedBy=timers.target\n")
{
    return "[Unit]\nDescription=test timer\n\n[Timer]\nOnCalendar=daily\n" + timerLines + "\n[Install]\n" + install;
}

// The units of one machine, in the user's and the system's folders:
//   system  ssh.service         enabled; also under the alias sshd.service in /etc
//           getty@tty1.service  an enabled instance of the template getty@.service
//           apt-daily.timer     enabled; starts apt-daily.service
//           fstrim.timer        enabled; starts trim-now.service (Unit=)
//           timesyncd.service   enabled by sysinit.target.wants and by an alias in /etc;
//                               /usr/lib's file hides /lib's
//           backup.service      in /etc, enabled by nothing
//           quiet.service       in /etc, masked; /lib's file is what it hides
//           local-only.service  in /etc without [Install] (static), enabled by nothing
//           vendor-only.service only in /lib, enabled by nothing: not listed
//           a link to a unit that does not exist, and a vendor alias in /lib
//   user    syncd.service       in ~/.config, enabled there
//           pipewire.service    /usr/lib's, enabled for every user in /etc/systemd/user
//           indexer.service     /usr/lib's, enabled in ~/.config
//           noisy.service       masked in ~/.config
//           tidy.timer          in ~/.config, enabled by nothing; starts tidy.service
struct SystemdMachine {
    explicit SystemdMachine(TestEnvironment& env) : env(env)
    {
        const std::string lib = "lib/systemd/system/", etc = "etc/systemd/system/";
        env.addSystem({lib + "ssh.service", Text{serviceUnit("/usr/sbin/sshd -D")}});
        env.addSystem({etc + "sshd.service", Symlink{"/lib/systemd/system/ssh.service"}});
        env.addSystem({etc + "multi-user.target.wants/ssh.service", Symlink{"/lib/systemd/system/ssh.service"}});
        env.addSystem({lib + "getty@.service", Text{serviceUnit("-/sbin/agetty -o '-p -- \\\\u' --noclear - $TERM",
                                                                 "WantedBy=getty.target\nDefaultInstance=tty1\n")}});
        env.addSystem({lib + "autovt@.service", Symlink{"getty@.service"}});
        env.addSystem({etc + "getty.target.wants/getty@tty1.service", Symlink{"/lib/systemd/system/getty@.service"}});
        env.addSystem({lib + "apt-daily.timer", Text{timerUnit()}});
        env.addSystem({lib + "apt-daily.service", Text{serviceUnit("/usr/lib/apt/apt.systemd.daily update", "")}});
        env.addSystem({etc + "timers.target.wants/apt-daily.timer", Symlink{"/lib/systemd/system/apt-daily.timer"}});
        env.addSystem({lib + "fstrim.timer", Text{timerUnit("Unit=trim-now.service\n")}});
        env.addSystem({lib + "trim-now.service", Text{serviceUnit("/sbin/fstrim --all", "")}});
        env.addSystem({etc + "timers.target.wants/fstrim.timer", Symlink{"/lib/systemd/system/fstrim.timer"}});
        env.addSystem({lib + "timesyncd.service", Text{serviceUnit("/lib/systemd/old-timesyncd", "WantedBy=sysinit.target\n")}});
        env.addSystem({"usr/lib/systemd/system/timesyncd.service",
                       Text{serviceUnit("!!/lib/systemd/systemd-timesyncd",
                                        "WantedBy=sysinit.target\nAlias=dbus-org.freedesktop.timesync1.service\n")}});
        env.addSystem({etc + "dbus-org.freedesktop.timesync1.service", Symlink{"/usr/lib/systemd/system/timesyncd.service"}});
        env.addSystem({etc + "sysinit.target.wants/timesyncd.service", Symlink{"/usr/lib/systemd/system/timesyncd.service"}});
        env.addSystem({etc + "backup.service", Text{serviceUnit("/srv/backup/run.sh")}});
        env.addSystem({etc + "quiet.service", Symlink{"/dev/null"}});
        env.addSystem({lib + "quiet.service", Text{serviceUnit("/usr/sbin/quietd")}});
        env.addSystem({etc + "local-only.service", Text{serviceUnit("/usr/local/bin/local-only", "")}});
        env.addSystem({lib + "vendor-only.service", Text{serviceUnit("/usr/sbin/vendor")}});
        env.addSystem({etc + "multi-user.target.wants/gone.service", Symlink{"/lib/systemd/system/gone.service"}});
        env.addSystem({etc + "multi-user.target.wants/remote-fs.target", Symlink{"/lib/systemd/system/remote-fs.target"}});

        const std::string user = ".config/systemd/user/", globalUser = "etc/systemd/user/",
                          vendorUser = "usr/lib/systemd/user/";
        syncd = env.addHome({user + "syncd.service", Text{serviceUnit("%h/.local/bin/syncd --serve", "WantedBy=default.target\n")}});
        env.addHome({user + "default.target.wants/syncd.service", Symlink{syncd.native()}});
        env.addSystem({vendorUser + "pipewire.service", Text{serviceUnit("/usr/bin/pipewire", "WantedBy=default.target\n")}});
        env.addSystem({globalUser + "default.target.wants/pipewire.service", Symlink{"/usr/lib/systemd/user/pipewire.service"}});
        env.addSystem({vendorUser + "indexer.service", Text{serviceUnit("/usr/libexec/indexer", "WantedBy=default.target\n")}});
        env.addHome({user + "default.target.wants/indexer.service", Symlink{"/usr/lib/systemd/user/indexer.service"}});
        env.addSystem({vendorUser + "noisy.service", Text{serviceUnit("/usr/bin/noisy", "WantedBy=default.target\n")}});
        env.addHome({user + "noisy.service", Symlink{"/dev/null"}});
        env.addHome({user + "tidy.timer", Text{timerUnit("", "WantedBy=timers.target\n")}});
        env.addHome({user + "tidy.service", Text{serviceUnit("/opt/tidy/bin/tidy", "")}});
    }

    // A fake systemctl in `bin` that records its arguments in bin/systemctl.args (one a line)
    // and, unless told to fail, enables (a link in <config>/multi-user.target.wants, or
    // default.target.wants for --user) or disables (every link of that name in a *.wants
    // folder) the unit in the user's or the system's configuration folder.
    std::filesystem::path writeSystemctl(const std::filesystem::path& bin, int failStatus = 0,
                                         const std::string& failMessage = {}, bool changeNothing = false)
    {
        const auto userConfig = (env.home() / ".config/systemd/user").native();
        const auto systemConfig = (env.systemRoot() / "etc/systemd/system").native();
        std::string body = "printf '%s\\n' \"$@\" > '" + (bin / "systemctl").native() + ".args'\n";
        if (failStatus != 0)
            return writeFakeProgram(bin, "systemctl", body + "echo '" + failMessage + "' >&2\nexit " + std::to_string(failStatus));
        if (changeNothing)
            return writeFakeProgram(bin, "systemctl", body + "exit 0");
        body += "config='" + systemConfig + "'; target=multi-user.target\n"
                "[ \"$1\" = --user ] && config='" + userConfig + "' && target=default.target\n"
                "for unit; do :; done\n"
                "case \" $* \" in\n"
                "  *' enable '*) mkdir -p \"$config/$target.wants\" && ln -sf \"/lib/systemd/system/$unit\" \"$config/$target.wants/$unit\" ;;\n"
                "  *' disable '*) rm -f \"$config\"/*.wants/\"$unit\" ;;\n"
                "esac\n";
        return writeFakeProgram(bin, "systemctl", body);
    }

    TestEnvironment& env;
    std::filesystem::path syncd;
};

}  // namespace ormelin::test
