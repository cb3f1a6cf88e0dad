// A Strava bulk export as the real-window tests need it: an unzipped folder with activities.csv and one
// FIT file per activity, the files made with the FIT SDK's encoder (steady runs with heart rate).
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { Encoder, Profile } from '../../ui/node_modules/@garmin/fitsdk/src/index.js';

// The export's columns, with its repeated names; the second "Distance" is in metres.
const header = [
  'Activity ID', 'Activity Date', 'Activity Name', 'Activity Type', 'Elapsed Time', 'Distance', 'Max Heart Rate',
  'Relative Effort', 'Commute', 'Filename', 'Elapsed Time', 'Moving Time', 'Distance', 'Average Speed',
  'Elevation Gain', 'Average Heart Rate', 'Average Cadence', 'Calories', 'Max Heart Rate', 'Relative Effort', 'Commute',
];

const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "Mar 5, 2024, 6:12:34 AM", as the export writes a UTC start. */
function exportDate(date) {
  const hours = date.getUTCHours();
  const clock = `${hours % 12 || 12}:${String(date.getUTCMinutes()).padStart(2, '0')}:${String(date.getUTCSeconds()).padStart(2, '0')}`;
  return `${months[date.getUTCMonth()]} ${date.getUTCDate()}, ${date.getUTCFullYear()}, ${clock} ${hours < 12 ? 'AM' : 'PM'}`;
}

/** A steady run of `durationS` seconds at `speedMps` and heart rate `hr`, one sample a second. */
export function steadyRunFit(start, durationS, speedMps, hr) {
  const encoder = new Encoder();
  const at = (t) => new Date(start.getTime() + t * 1000);
  encoder.onMesg(Profile.MesgNum.FILE_ID, { manufacturer: 'development', product: 1, timeCreated: start, type: 'activity' });
  for (let t = 0; t <= durationS; t += 1) {
    encoder.onMesg(Profile.MesgNum.RECORD, { timestamp: at(t), distance: speedMps * t, enhancedSpeed: speedMps, heartRate: hr });
  }
  encoder.onMesg(Profile.MesgNum.SESSION, {
    timestamp: at(durationS),
    startTime: start,
    sport: 'running',
    totalDistance: speedMps * durationS,
    totalTimerTime: durationS,
    totalElapsedTime: durationS,
    avgHeartRate: hr,
  });
  return encoder.close();
}

/**
 * Writes the export of `runs` ({id, start (Date), durationS, speedMps, hr, and optionally the relative
 * effort as the CSV writes it}) into `folder`; answers the bytes of each activity file by id.
 */
export async function writeStravaExport(folder, runs) {
  await mkdir(join(folder, 'activities'), { recursive: true });
  const files = new Map();
  const rows = [];
  for (const run of runs) {
    const bytes = steadyRunFit(run.start, run.durationS, run.speedMps, run.hr);
    const name = `activities/${run.id}.fit`;
    await writeFile(join(folder, name), bytes);
    files.set(run.id, bytes);
    const metres = String(run.speedMps * run.durationS);
    const km = (run.speedMps * run.durationS / 1000).toFixed(2);
    const duration = String(run.durationS);
    rows.push([run.id, exportDate(run.start), 'Morning Run', 'Run', duration, km, '', run.effort ?? '', 'false', name, duration, duration,
      metres, String(run.speedMps), '0', String(run.hr), '', '', '', '', '']);
  }
  const quote = (field) => (field.includes(',') ? `"${field}"` : field);
  await writeFile(join(folder, 'activities.csv'), [header, ...rows].map((fields) => `${fields.map(quote).join(',')}\n`).join(''));
  return files;
}
