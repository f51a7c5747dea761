// DAZIVIVU's result listings: the partition of one number of clusters, the silhouette plot,
// and the fixed-width fields their lines are made of.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/files/format_text.h"
#include "engine/programs/dazivivu/dazivivu_state.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

// The packed print options of a dissimilarity matrix's listing.
inline constexpr std::string_view kDissimilarityOptions = "00000000110010000020000";

// The first record of items written with format (no carriage control added).
std::string fixed_field(std::string_view format, std::initializer_list<FormatValue> items);

// The clusters of a partition: members, medoids (raw data), cluster numbers, isolated
// clusters and the vectors of cluster statistics.
void CLPOUT(const ClusterRun& run, int32_t k, const Partition& p);

// The silhouette plot of the partition cluster (per object 1..k) of the run's objects; s is
// the largest dissimilarity.
void CLSILH(const ClusterRun& run, int32_t k, std::span<const int32_t> cluster, float s);
// The same for the positions of a sample: dys over its objects (object numbers from 1).
void sample_silhouettes(const ClusterRun& run, int32_t k, std::span<const int32_t> cluster, float s,
                        std::span<const float> dys, std::span<const int32_t> objects);

}  // namespace korva::dazivivu
