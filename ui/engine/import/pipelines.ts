/**
 * The page's half of the two file imports. The core reads the export's index and each file's bytes and
 * finally stores rows with their files; here the CSV is parsed, each file is parsed and summarised, rows
 * are built, and they go out in batches of 100, one after the other, with progress along the way.
 *
 * @example
 *   const summary = await importStravaExport(commands, '/home/me/export.zip', ({ done, total }) => show(done, total));
 */
import type { Commands } from '../commands/commands';
import type { FileImportSummary, ImportItem } from '../commands/commandTypes';
import { parseActivityFile } from '../files/parse';
import { summarizeActivityFile } from '../files/summary';
import type { FileSummary } from '../files/types';
import { exportEntryLookup } from './exportEntries';
import { activityRowFromFile, stravaRowFromCsv } from './rows';
import { parseStravaCsv } from './stravaCsv';

export const importBatchSize = 100;
const keptErrors = 10;
const exportProgressEvery = 20;

export interface ImportProgress {
  done: number;
  total: number;
}

export type ImportResult = FileImportSummary & { skipped: number };

/** The commands an import needs. */
export type ImportCommands = Pick<Commands, 'readStravaExport' | 'readImportFile' | 'importActivityItems'>;

const emptySummary: FileImportSummary = { read: 0, inserted: 0, updated: 0, duplicates: 0, files: 0, errors: [], totalInDb: 0 };

export function mergeImportSummaries(a: FileImportSummary, b: FileImportSummary): FileImportSummary {
  return {
    read: a.read + b.read,
    inserted: a.inserted + b.inserted,
    updated: a.updated + b.updated,
    duplicates: a.duplicates + b.duplicates,
    files: a.files + b.files,
    errors: [...a.errors, ...b.errors].slice(0, keptErrors),
    totalInDb: b.totalInDb,
  };
}

/** A file's summary, or null when it cannot be read, parsed or summarised. */
export async function readFileSummary(commands: ImportCommands, archive: string | null, entry: string): Promise<FileSummary | null> {
  try {
    return summarizeActivityFile(await parseActivityFile(await commands.readImportFile(archive, entry)));
  } catch {
    return null;
  }
}

/** Sends items in batches, awaiting each answer before the next batch goes out. */
class BatchSender {
  private batch: ImportItem[] = [];
  summary = emptySummary;

  constructor(private readonly commands: ImportCommands, private readonly archive: string | null) {}

  async add(item: ImportItem): Promise<void> {
    this.batch.push(item);
    if (this.batch.length >= importBatchSize) await this.flush();
  }

  async flush(): Promise<void> {
    if (this.batch.length === 0) return;
    const items = this.batch;
    this.batch = [];
    this.summary = mergeImportSummaries(this.summary, await this.commands.importActivityItems(this.archive, items));
  }
}

export async function importStravaExport(
  commands: ImportCommands,
  path: string,
  onProgress: (progress: ImportProgress) => void,
): Promise<ImportResult> {
  const index = await commands.readStravaExport(path);
  const entryOf = exportEntryLookup(index.files);
  const rows = parseStravaCsv(index.csv);
  const sender = new BatchSender(commands, path);
  let skipped = 0;
  for (const [i, csvRow] of rows.entries()) {
    const file = entryOf(csvRow.filename);
    const summary = file === null ? null : await readFileSummary(commands, path, file);
    const row = stravaRowFromCsv(csvRow, summary);
    // A file that could not be read still goes along: the core stores it, and its metrics may be computed later.
    if (row === null) skipped++;
    else await sender.add({ row, file });
    const done = i + 1;
    if (done % exportProgressEvery === 0 || done === rows.length) onProgress({ done, total: rows.length });
  }
  await sender.flush();
  return { ...sender.summary, skipped };
}

/** The name of a chosen file: its last path component without its activity-file extension. */
export function fileDisplayName(path: string): string {
  const base = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  return base.replace(/\.(fit|gpx|tcx)(\.gz)?$/i, '');
}

export async function importActivityFiles(
  commands: ImportCommands,
  paths: readonly string[],
  onProgress: (progress: ImportProgress) => void,
): Promise<ImportResult> {
  const items: ImportItem[] = [];
  let skipped = 0;
  for (const [i, path] of paths.entries()) {
    const summary = await readFileSummary(commands, null, path);
    if (summary) items.push({ row: activityRowFromFile(summary, fileDisplayName(path)), file: path });
    else skipped++;
    onProgress({ done: i + 1, total: paths.length });
  }
  const sender = new BatchSender(commands, null);
  for (const item of items) await sender.add(item);
  await sender.flush();
  return { ...sender.summary, skipped };
}
