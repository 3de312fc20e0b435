/*
 * Turns a data set's name into its path on this host.
 */
#include "data/host_path.h"

std::string HostPath(std::string_view name) {
    std::string host(name);
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}
