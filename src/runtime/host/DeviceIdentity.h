#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace xq::runtime {

// The machine's identifier (the first line of a machine-id file) hashed with
// an application salt, as a lower-case UUID text. The raw machine id never
// leaves the machine this way, and two salts give two unrelated ids. Empty
// when the file cannot be read or holds no id.
std::string MachineDeviceId(std::string_view salt, const std::filesystem::path& machineIdFile);

// The platform's own unique device identifier: the machine id under the
// platform's salt, from /etc/machine-id or /var/lib/dbus/machine-id; without
// either, a random UUID made once per process.
std::string PlatformDeviceId();

}  // namespace xq::runtime
