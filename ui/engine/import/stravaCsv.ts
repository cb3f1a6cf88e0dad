/**
 * The rows of a Strava export's activities.csv. Columns are found by their trimmed, lower-cased header
 * name; the export repeats some names (two "Distance" columns, the second in metres; several "Max Heart
 * Rate" and "Relative Effort" columns, most of them empty), so each field says which of them it takes.
 */
import { parseCsv, parseCsvBool, parseCsvNumber } from './csv';
import { parseStravaDate } from './stravaDate';

export interface StravaCsvRow {
  activityId: string;
  start: Date | null;
  name: string;
  sportType: string;
  elapsedS: number | null;
  movingS: number | null;
  distanceM: number | null;
  elevationGainM: number | null;
  avgHr: number | null;
  maxHr: number | null;
  avgSpeedMps: number | null;
  avgCadence: number | null;
  calories: number | null;
  relativeEffort: number | null;
  commute: boolean;
  /** The export's relative path of the activity file. */
  filename: string | null;
}

type Columns = Map<string, number[]>;

function columnsOf(header: string[]): Columns {
  const columns: Columns = new Map();
  header.forEach((name, position) => {
    const key = name.trim().toLowerCase();
    // Appended in place: a header that repeats one name thousands of times stays linear.
    const positions = columns.get(key);
    if (positions) positions.push(position);
    else columns.set(key, [position]);
  });
  return columns;
}

function reader(columns: Columns, fields: string[]) {
  const positions = (name: string) => columns.get(name) ?? [];
  const first = (name: string) => {
    const position = positions(name)[0];
    return position === undefined ? undefined : fields[position];
  };
  return {
    text: first,
    number: (name: string) => parseCsvNumber(first(name)),
    firstNonBlank: (name: string) => {
      const position = positions(name).find((p) => (fields[p] ?? '').trim() !== '');
      return parseCsvNumber(position === undefined ? undefined : fields[position]);
    },
    anyTrue: (name: string) => positions(name).some((position) => parseCsvBool(fields[position])),
    // Only the export's second "Distance" column is in metres; a lone one is in the user's units.
    metres: () => {
      const distance = positions('distance');
      return distance.length >= 2 ? parseCsvNumber(fields[distance[distance.length - 1]]) : null;
    },
  };
}

function sportTypeOf(columns: Columns, field: string | undefined): string {
  if (!columns.has('activity type')) return 'Workout';
  const type = (field ?? '').replace(/[\s-]/g, '');
  return type === '' ? 'Workout' : type;
}

function rowOf(columns: Columns, fields: string[]): StravaCsvRow {
  const read = reader(columns, fields);
  const filename = (read.text('filename') ?? '').trim();
  return {
    activityId: (read.text('activity id') ?? '').trim(),
    start: parseStravaDate(read.text('activity date') ?? ''),
    name: (read.text('activity name') ?? '').trim() || 'Activity',
    sportType: sportTypeOf(columns, read.text('activity type')),
    elapsedS: read.number('elapsed time'),
    movingS: read.number('moving time'),
    distanceM: read.metres(),
    elevationGainM: read.number('elevation gain'),
    avgHr: read.number('average heart rate'),
    maxHr: read.firstNonBlank('max heart rate'),
    avgSpeedMps: read.number('average speed'),
    avgCadence: read.number('average cadence'),
    calories: read.number('calories'),
    relativeEffort: read.firstNonBlank('relative effort'),
    commute: read.anyTrue('commute'),
    filename: filename === '' ? null : filename,
  };
}

export interface StravaCsv {
  /** The rows with an activity id, in file order. */
  rows: StravaCsvRow[];
  /** The rows without one: the store keys a row by its id, so the import counts them as unreadable. */
  withoutId: number;
}

export function readStravaCsv(text: string): StravaCsv {
  const [header, ...records] = parseCsv(text);
  if (!header) return { rows: [], withoutId: 0 };
  const columns = columnsOf(header);
  if (!['activity id', 'activity date', 'activity type'].every((name) => columns.has(name))) {
    throw new Error(
      "activities.csv doesn't look like a Strava export (no Activity ID / Activity Date / Activity Type columns)",
    );
  }
  const all = records.map((fields) => rowOf(columns, fields));
  const rows = all.filter((row) => row.activityId !== '');
  return { rows, withoutId: all.length - rows.length };
}

export function parseStravaCsv(text: string): StravaCsvRow[] {
  return readStravaCsv(text).rows;
}
