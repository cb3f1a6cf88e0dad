import { describe, expect, it } from 'vitest';
import type { FileImportSummary, ImportItem } from '../commands/commandTypes';
import { cutShortDamagedFit, zeroFixGpx } from '../files/fixtures/damagedFiles';
import { buildFit, fitStart, steadyRunFit } from '../files/fixtures/fitBuilder';
import { gpxDocument, northwardPoints } from '../files/fixtures/textTracks';
import { activitiesCsv, type CsvActivity } from './fixtures/activitiesCsv';
import {
  fileDisplayName,
  importActivityFiles,
  importStravaExport,
  mergeImportSummaries,
  type ImportCommands,
  type ImportProgress,
} from './pipelines';

/** A fake core: an export index, files by name, and a store that counts inserts, updates and duplicates. */
function fakeCore(csv: string, files: Record<string, Uint8Array>) {
  const stored = new Map<string, string>();
  const batches: { archive: string | null; items: ImportItem[] }[] = [];
  const reads: [string | null, string][] = [];
  const commands: ImportCommands = {
    readStravaExport: async () => ({ csv, files: Object.keys(files) }),
    readImportFile: async (archive, entry) => {
      reads.push([archive, entry]);
      if (!(entry in files)) throw `${entry} is missing`;
      return files[entry];
    },
    importActivityItems: async (archive, items) => {
      batches.push({ archive, items: [...items] });
      const summary: FileImportSummary = { read: items.length, inserted: 0, updated: 0, duplicates: 0, files: 0, errors: [], totalInDb: 0 };
      for (const { row, file } of items) {
        const twin = [...stored].find(([id, start]) => id !== row.id && start === row.start_local);
        if (twin) summary.duplicates++;
        else {
          summary[stored.has(row.id) ? 'updated' : 'inserted']++;
          stored.set(row.id, row.start_local);
          if (file) summary.files++;
        }
      }
      summary.totalInDb = stored.size;
      return summary;
    },
  };
  return { commands, batches, reads, stored };
}

/** The same store behind another export index. */
const fakeCoreWith = (core: ReturnType<typeof fakeCore>, csv: string): ImportCommands => ({
  ...core.commands,
  readStravaExport: async () => ({ csv, files: [] }),
});

const collect = () => {
  const seen: ImportProgress[] = [];
  return { seen, onProgress: (p: ImportProgress) => seen.push(p) };
};

const csvRows = (n: number): CsvActivity[] =>
  Array.from({ length: n }, (_, i) => ({ id: String(i + 1), date: `2024-03-05 ${String(i % 24).padStart(2, '0')}:${String(Math.floor(i / 24) % 60).padStart(2, '0')}:00`, distanceM: '5000', distanceKm: '5' }));

describe('importStravaExport', () => {
  it('sends 250 rows as batches of 100, 100 and 50 and reports progress 13 times', async () => {
    const core = fakeCore(activitiesCsv(csvRows(250)), {});
    const { seen, onProgress } = collect();
    const result = await importStravaExport(core.commands, '/exports/strava.zip', onProgress);
    expect(core.batches.map((b) => [b.archive, b.items.length])).toEqual([
      ['/exports/strava.zip', 100], ['/exports/strava.zip', 100], ['/exports/strava.zip', 50],
    ]);
    expect(seen.map((p) => p.done)).toEqual([20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 250]);
    expect(seen.every((p) => p.total === 250)).toBe(true);
    expect(result).toMatchObject({ read: 250, inserted: 250, totalInDb: 250, skipped: 0 });
  });

  it('reads each listed file, takes the local start from it and sends the entry along', async () => {
    const csv = activitiesCsv([{ id: '9', filename: 'activities/9.fit.gz', distanceM: '1800' }, { id: '10', filename: 'activities/10.gpx' }]);
    const core = fakeCore(csv, { 'activities/9.fit.gz': steadyRunFit(600) });
    const result = await importStravaExport(core.commands, '/exports/folder', () => {});
    const [first, second] = core.batches[0].items;
    expect(first).toMatchObject({ file: 'activities/9.fit.gz', row: { id: 'strava:9', start_local: '2024-03-05T08:00:00', moving_time_s: 600, distance_m: 1800 } });
    // The second file is not in the export: the row comes from the CSV alone, without a file.
    expect(second.file).toBeNull();
    expect(core.reads).toEqual([['/exports/folder', 'activities/9.fit.gz']]);
    expect(result.files).toBe(1);
  });

  it('finds the files of a zip made with a top-level folder', async () => {
    const csv = activitiesCsv([{ id: '9', filename: 'activities/9.fit' }]);
    const core = fakeCore(csv, { 'export_1234/activities/9.fit': steadyRunFit(60) });
    await importStravaExport(core.commands, '/e.zip', () => {});
    expect(core.batches[0].items[0].file).toBe('export_1234/activities/9.fit');
  });

  it('still imports a row whose file cannot be parsed, with its file', async () => {
    const csv = activitiesCsv([{ id: '3', filename: 'activities/3.fit' }]);
    const core = fakeCore(csv, { 'activities/3.fit': new Uint8Array([1, 2, 3]) });
    const result = await importStravaExport(core.commands, '/e.zip', () => {});
    expect(core.batches[0].items[0]).toMatchObject({ file: 'activities/3.fit', row: { id: 'strava:3' } });
    expect(result).toMatchObject({ skipped: 0, errors: ['activities/3.fit: not a FIT, GPX or TCX file'] });
  });

  it('refuses a row whose values no activity holds, naming its activity and the value, and sends the others', async () => {
    const csv = activitiesCsv([
      { id: '1', effort: '1,000,000' },
      { id: '2', date: 'Mar 6, 2024, 6:12:34 AM', effort: '84', avgHr: '151' },
      { id: '3', date: 'Mar 7, 2024, 6:12:34 AM', avgHr: '900' },
      { id: '4', date: 'Mar 8, 2024, 6:12:34 AM', calories: '-5' },
      { id: '5', date: 'Mar 9, 2024, 6:12:34 AM', cadence: '1000000000' },
    ]);
    const core = fakeCore(csv, {});
    const result = await importStravaExport(core.commands, '/e.zip', () => {});
    expect(core.batches[0].items.map((i) => [i.row.id, i.row.relative_effort])).toEqual([['strava:2', 84]]);
    expect(result).toMatchObject({
      inserted: 1,
      skipped: 4,
      errors: [
        'activities.csv, activity 1: relative effort 1000000 is outside 0 – 60000',
        'activities.csv, activity 3: average heart rate 900 bpm is outside 0 – 250 bpm',
        'activities.csv, activity 4: calories −5 is outside 0 – 600000',
        'activities.csv, activity 5: average cadence 1000000000 per minute is outside 0 – 300 per minute',
      ],
    });
  });

  it('takes nothing from a damaged file whose summary no activity holds, names it and why, and keeps the row', async () => {
    const csv = activitiesCsv([{ id: '4', filename: 'activities/4.fit', movingS: '', elapsedS: '', distanceM: '', distanceKm: '' }]);
    const core = fakeCore(csv, { 'activities/4.fit': cutShortDamagedFit() });
    const result = await importStravaExport(core.commands, '/e.zip', () => {});
    const [{ row }] = core.batches[0].items;
    expect([row.distance_m, row.moving_time_s, row.elapsed_time_s]).toEqual([null, null, null]);
    expect(result.errors).toEqual(['activities/4.fit: elapsed time −447940370 s is outside 0 – 2592000 s']);
  });

  it('skips rows without a start, counts and names them', async () => {
    const core = fakeCore(activitiesCsv([{ id: '1', date: 'someday' }, { id: '2' }]), {});
    const result = await importStravaExport(core.commands, '/e.zip', () => {});
    expect(result).toMatchObject({ read: 1, skipped: 1, errors: ['activities.csv, activity 1: no date and time of its start can be read'] });
  });

  it('counts the rows without an activity id as unreadable, names how many, and reads no file for them', async () => {
    const csv = activitiesCsv([
      { id: '1' },
      { id: '', date: 'Mar 6, 2024, 6:12:34 AM', filename: 'activities/x.fit' },
      { id: '2', date: 'Mar 7, 2024, 6:12:34 AM', name: 'Long run\nwith a line break' },
      { id: ' ', date: 'Mar 8, 2024, 6:12:34 AM' },
    ]);
    const core = fakeCore(csv, { 'activities/x.fit': steadyRunFit(60) });
    const { seen, onProgress } = collect();
    const result = await importStravaExport(core.commands, '/e.zip', onProgress);
    expect(core.batches[0].items.map((i) => i.row.id)).toEqual(['strava:1', 'strava:2']);
    expect(core.reads).toEqual([]);
    expect(result).toMatchObject({
      read: 2,
      skipped: 2,
      errors: ['activities.csv: 2 rows without an Activity ID'],
    });
    expect(seen.at(-1)).toEqual({ done: 2, total: 2 });
  });

  // Nothing to send is no reason to report an empty store: the summary's total is the store's own.
  it('reports the activities already stored when every row is skipped', async () => {
    const core = fakeCore(activitiesCsv([{ id: '1' }]), {});
    await importStravaExport(core.commands, '/e.zip', () => {});
    const skipped = await importStravaExport(fakeCoreWith(core, activitiesCsv([{ id: '2', date: 'someday' }])), '/e.zip', () => {});
    expect(skipped).toMatchObject({ read: 0, skipped: 1, totalInDb: 1 });
  });

  it('counts a second import of the same export as updates, and a twin under another id as a duplicate', async () => {
    const core = fakeCore(activitiesCsv([{ id: '1' }, { id: '2' }]), {});
    const first = await importStravaExport(core.commands, '/e.zip', () => {});
    const again = await importStravaExport(core.commands, '/e.zip', () => {});
    expect(first).toMatchObject({ inserted: 1, duplicates: 1 });
    expect(again).toMatchObject({ inserted: 0, updated: 1, duplicates: 1, totalInDb: 1 });
  });

  it.each([
    ['a missing key column', 'Activity ID,Activity Date\n1,x\n', /doesn't look like a Strava export/],
  ])('rejects an export with %s', async (_name, csv, message) => {
    const core = fakeCore(csv, {});
    await expect(importStravaExport(core.commands, '/e.zip', () => {})).rejects.toThrow(message);
    expect(core.batches).toEqual([]);
  });

  it('rejects with the native error text when a command fails, keeping earlier batches', async () => {
    const core = fakeCore(activitiesCsv(csvRows(150)), {});
    let calls = 0;
    const commands: ImportCommands = {
      ...core.commands,
      importActivityItems: async (archive, items) => {
        if (++calls === 2) throw 'database is locked';
        return core.commands.importActivityItems(archive, items);
      },
    };
    await expect(importStravaExport(commands, '/e.zip', () => {})).rejects.toBe('database is locked');
    expect(core.stored.size).toBe(100);
  });
});

describe('importActivityFiles', () => {
  const gpx = new TextEncoder().encode(gpxDocument(northwardPoints(30, '2024-03-05T06:00:00Z')));

  it('builds rows from the files, skips unreadable ones and reports progress per file', async () => {
    const core = fakeCore('', { '/runs/Morning_Run.fit.gz': steadyRunFit(60), 'C:\\runs\\Hill.GPX': gpx, '/runs/notes.fit': new Uint8Array(20) });
    const { seen, onProgress } = collect();
    const result = await importActivityFiles(core.commands, ['/runs/Morning_Run.fit.gz', 'C:\\runs\\Hill.GPX', '/runs/notes.fit'], onProgress);
    expect(seen).toEqual([{ done: 1, total: 3 }, { done: 2, total: 3 }, { done: 3, total: 3 }]);
    expect(core.batches).toHaveLength(1);
    expect(core.batches[0].archive).toBeNull();
    expect(core.batches[0].items.map((i) => [i.row.id, i.row.name, i.file])).toEqual([
      ['file:20240305T080000-180', 'Morning_Run', '/runs/Morning_Run.fit.gz'],
      [expect.stringMatching(/^file:2024030[45]T\d{6}-323$/), 'Hill', 'C:\\runs\\Hill.GPX'],
    ]);
    expect(result).toMatchObject({ inserted: 2, skipped: 1 });
  });

  it('sends a file whose heart rate samples are absurd along with the others, without those values', async () => {
    const absurd = new TextEncoder().encode(gpxDocument(northwardPoints(30, '2024-03-06T06:00:00Z', () => ({ hr: 1e308 }))));
    const core = fakeCore('', { '/runs/good.gpx': gpx, '/runs/absurd.gpx': absurd });
    const result = await importActivityFiles(core.commands, ['/runs/good.gpx', '/runs/absurd.gpx'], () => {});
    expect(result).toMatchObject({ inserted: 2, skipped: 0 });
    const rows = core.batches[0].items.map((i) => i.row);
    expect(rows.map((r) => [r.name, r.avg_hr, r.max_hr])).toEqual([
      ['good', null, null],
      ['absurd', null, null],
    ]);
    for (const row of rows) {
      for (const value of Object.values(row)) if (typeof value === 'number') expect(Number.isFinite(value)).toBe(true);
    }
  });

  it('refuses a damaged file whose summary no activity holds, naming it and why, and sends the others', async () => {
    const core = fakeCore('', { '/runs/cut.fit': cutShortDamagedFit(), '/runs/good.gpx': gpx });
    const result = await importActivityFiles(core.commands, ['/runs/cut.fit', '/runs/good.gpx'], () => {});
    expect(core.batches[0].items.map((i) => i.row.name)).toEqual(['good']);
    expect(result).toMatchObject({ inserted: 1, skipped: 1, errors: ['/runs/cut.fit: elapsed time −447940370 s is outside 0 – 2592000 s'] });
  });

  it('takes a GPS fix at (0, 0) for a missing one', async () => {
    const core = fakeCore('', { '/runs/zero.gpx': zeroFixGpx() });
    const result = await importActivityFiles(core.commands, ['/runs/zero.gpx'], () => {});
    expect(result).toMatchObject({ inserted: 1, skipped: 0, errors: [] });
    const [{ row }] = core.batches[0].items;
    // 1,798 steps of 3.34 m: the step to the fix and back is one of 6.7 m, not two of 5,200 km.
    expect(row.distance_m).toBeCloseTo(6004, -1);
    expect(row.moving_time_s).toBe(1799);
  });

  it('names every file it could not read, with the reason, in the order chosen', async () => {
    const broken: Record<string, Uint8Array> = {};
    for (let i = 0; i < 12; i++) broken[`/runs/notes-${i}.fit`] = new Uint8Array(20);
    broken['/runs/cut.tcx'] = new TextEncoder().encode('<TrainingCenterDatabase><Activities><Activity Sport="Running">');
    const core = fakeCore('', { ...broken, '/runs/good.gpx': gpx });
    const paths = [...Object.keys(broken), '/runs/gone.gpx', '/runs/good.gpx'];
    const result = await importActivityFiles(core.commands, paths, () => {});
    expect(result).toMatchObject({ inserted: 1, skipped: 14 });
    expect(result.errors).toEqual([
      ...Array.from({ length: 12 }, (_, i) => `/runs/notes-${i}.fit: not a FIT, GPX or TCX file`),
      '/runs/cut.tcx: the file is cut short: its TCX document does not close',
      '/runs/gone.gpx is missing',
    ]);
  });

  it('reports the activities already stored when no file could be read', async () => {
    const core = fakeCore('', { '/runs/good.gpx': gpx, '/runs/notes.fit': new Uint8Array(20) });
    await importActivityFiles(core.commands, ['/runs/good.gpx'], () => {});
    const result = await importActivityFiles(core.commands, ['/runs/notes.fit'], () => {});
    expect(result).toMatchObject({ read: 0, inserted: 0, skipped: 1, totalInDb: 1 });
  });

  it('gives the same id to the same file imported twice', async () => {
    const bytes = buildFit({ start: fitStart, samples: [{ t: 0, distanceM: 0 }, { t: 10, distanceM: 30 }] });
    const core = fakeCore('', { '/a.fit': bytes });
    await importActivityFiles(core.commands, ['/a.fit'], () => {});
    const again = await importActivityFiles(core.commands, ['/a.fit'], () => {});
    expect(core.batches[0].items[0].row.id).toBe(core.batches[1].items[0].row.id);
    expect(again).toMatchObject({ inserted: 0, updated: 1 });
  });

  it('sends 205 files as 100, 100 and 5', async () => {
    const paths = Array.from({ length: 205 }, (_, i) => `/runs/${i}.fit`);
    const core = fakeCore('', Object.fromEntries(paths.map((p) => [p, steadyRunFit(10)])));
    await importActivityFiles(core.commands, paths, () => {});
    expect(core.batches.map((b) => b.items.length)).toEqual([100, 100, 5]);
  });
});

describe('helpers', () => {
  it('merges summaries, keeping every error and the latest count', () => {
    const a: FileImportSummary = { read: 100, inserted: 90, updated: 5, duplicates: 5, files: 80, errors: Array(8).fill('a'), totalInDb: 90 };
    const b: FileImportSummary = { read: 10, inserted: 1, updated: 2, duplicates: 3, files: 4, errors: ['b1', 'b2', 'b3'], totalInDb: 91 };
    expect(mergeImportSummaries(a, b)).toEqual({
      read: 110, inserted: 91, updated: 7, duplicates: 8, files: 84, errors: [...Array(8).fill('a'), 'b1', 'b2', 'b3'], totalInDb: 91,
    });
  });

  it.each([
    ['/home/me/Morning_Run.fit.gz', 'Morning_Run'],
    ['C:\\tracks\\Ride.TCX', 'Ride'],
    ['/a/b.c.gpx', 'b.c'],
    ['/a/notes.txt', 'notes.txt'],
    ['/a/run.gz', 'run.gz'],
  ])('names %s as %s', (path, name) => {
    expect(fileDisplayName(path)).toBe(name);
  });
});
