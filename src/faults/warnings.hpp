// The notices a run prints on standard error and then goes on: values read
// only in part, ignored arguments, positions outside their usual range.
#pragma once

#include <string>
#include <string_view>

namespace rotchamp {

// A stored 32-bit value in the shortest text that reads back as the same
// value ("49.5", "0", "-0.5", "1e+10"); infinities and NaNs are "+INF",
// "-INF", "+NAN" and "-NAN".
std::string value_text(float value);

// Attention : "<text>" lu comme <value>
void warn_read_in_part(std::string_view text, float value);

// Attention : argument "<argument>" ignore
void warn_ignored_argument(std::string_view argument);

// Attention : latitude <value> hors de -90..90 degres
void warn_latitude_out_of_range(float latitude);

// Attention : hauteur <value> hors de 0..90 degres
void warn_altitude_out_of_range(float altitude);

// Attention : l'objet passe a <z> Deg du zenith ; la rotation de champ y
// atteint <rate> Deg par seconde (degrees, degrees per second, "%.2f")
void warn_near_zenith(double zenith_distance, double peak_rate);

// Attention : a la derniere image la liste lineaire s'ecarte de <error> Deg
// de la rotation exacte ; /E donne la liste exacte (degrees, "%.3f")
void warn_linear_list_off(double error);

// Attention : -a et -h ignores, position calculee pour l'objet /C
void warn_position_ignored();

// Attention : /D et /L ne servent qu'avec /C
void warn_date_and_longitude_unused();

// Attention : le <time> est avant 1960 : UTC n'existe pas encore, le temps
// est pris comme TT - 32.184 s
void warn_before_utc(std::string_view utc_time);

// Attention : /D differe de <+1 h 00 min 00 s> de la premiere image de la
// video (<time> UTC) ; /D est pris, followed by " (decalage horaire ?)" when
// the difference is within 1 s of a whole number of half hours. seconds is
// /D less the video's start.
void warn_date_differs_from_video(double seconds, std::string_view video_time);

// The notices of a SER video, each saying what was assumed:
// Attention : video <path> : nombre d'images 0 dans l'en-tete, <n> images completes comptees dans le fichier
void warn_video_count_was_zero(std::string_view path, unsigned frames);
// Attention : video <path> incomplete : <n> images completes sur <announced>, sans horodatage par image
void warn_video_truncated(std::string_view path, unsigned frames, unsigned announced);
// Attention : video <path> : horodatages incomplets, date de l'en-tete et cadence -i utilisees
void warn_video_partial_trailer(std::string_view path);
// Attention : video <path> : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i utilisees
void warn_video_unusable_timestamps(std::string_view path);
// Attention : video <path> : horodatages en heure locale, decales de <hours> h pour l'UTC
void warn_video_local_timestamps(std::string_view path, double hours);
// Attention : video <path> : ordre des octets contraire a l'en-tete, pris d'apres la premiere image
void warn_video_byte_order(std::string_view path);
// Attention : video <path> : mosaique <RGGB> derotee en RVB
void warn_video_mosaic_in_rgb(std::string_view path, std::string_view pattern);

// The notices of a capture log beside a video:
// Attention : le journal <path> differe de <+1 h 00 min 00 s> de la video ; les horodatages de la video sont pris
// (seconds is the log's first image less the video's start, shown as /D's
// difference is)
void warn_capture_log_differs(std::string_view path, double seconds);
// Attention : journal <path> illisible (<reason>)
void warn_unreadable_capture_log(std::string_view path, std::string_view reason);

// The progress of the derotated video, on a terminal only: the line
// "Derotation : <done> / <total> images (<percent> %), <seconds> s restantes"
// rewritten in place after a carriage return (blanked to the end of the
// longest one shown), then a line break once it ends, whichever way.
void show_derotation_progress(unsigned done, unsigned total, unsigned seconds_left);
void end_derotation_progress();

}  // namespace rotchamp
