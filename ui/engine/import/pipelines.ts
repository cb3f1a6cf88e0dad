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
import { implausibleRow, implausibleSummary } from '../files/plausible';
import { summarizeActivityFile } from '../files/summary';
import type { FileSummary } from '../files/types';
import { exportEntryLookup } from './exportEntries';
import { activityRowFromFile, stravaRowFromCsv } from './rows';
import { readStravaCsv } from './stravaCsv';

export const importBatchSize = 100;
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
    // Every refusal is kept: the person reads through them to find each file that did not come in.
    errors: [...a.errors, ...b.errors],
    totalInDb: b.totalInDb,
  };
}

/** What an import makes of one file: its summary, or none with the refusal to report. */
export interface FileReading {
  summary: FileSummary | null;
  /** "<file>: <why>", when there is no summary. */
  refusal?: string;
}

/** "<entry>: <why>"; the core's own texts of a file it could not read often name it already. */
function refusalOf(entry: string, failure: unknown): string {
  const why = failure instanceof Error ? failure.message : String(failure);
  return why.startsWith(entry) ? why : `${entry}: ${why}`;
}

/**
 * A file's summary; none when the file cannot be read, parsed or summarised, or when its summary holds a
 * value no recorded activity has (a damaged file cut short decodes as far as it goes, into any number).
 */
export async function readFileSummary(commands: ImportCommands, archive: string | null, entry: string): Promise<FileReading> {
  let summary: FileSummary;
  try {
    summary = summarizeActivityFile(await parseActivityFile(await commands.readImportFile(archive, entry)));
  } catch (failure) {
    return { summary: null, refusal: refusalOf(entry, failure) };
  }
  const implausible = implausibleSummary(summary);
  return implausible === null ? { summary } : { summary: null, refusal: refusalOf(entry, implausible) };
}

/** The core's summary with the page's own refusals first. */
function withRefusals(summary: FileImportSummary, refusals: readonly string[]): FileImportSummary {
  return refusals.length === 0 ? summary : { ...summary, errors: [...refusals, ...summary.errors] };
}

/** Sends items in batches, awaiting each answer before the next batch goes out. */
class BatchSender {
  private batch: ImportItem[] = [];
  private sent = false;
  summary = emptySummary;

  constructor(private readonly commands: ImportCommands, private readonly archive: string | null) {}

  async add(item: ImportItem): Promise<void> {
    this.batch.push(item);
    if (this.batch.length >= importBatchSize) await this.send();
  }

  /**
   * Sends what is left. With nothing sent at all an empty batch still goes: its answer holds the store's
   * total, which the summary would otherwise give as 0 activities beside a full store.
   */
  async finish(): Promise<void> {
    if (this.batch.length > 0 || !this.sent) await this.send();
  }

  private async send(): Promise<void> {
    const items = this.batch;
    this.batch = [];
    this.sent = true;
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
  const { rows, withoutId } = readStravaCsv(index.csv);
  const sender = new BatchSender(commands, path);
  const refusals: string[] = [];
  let skipped = withoutId;
  if (withoutId > 0) refusals.push(`activities.csv: ${withoutId} ${withoutId === 1 ? 'row' : 'rows'} without an Activity ID`);
  for (const [i, csvRow] of rows.entries()) {
    const file = entryOf(csvRow.filename);
    const reading: FileReading = file === null ? { summary: null } : await readFileSummary(commands, path, file);
    if (reading.refusal) refusals.push(reading.refusal);
    const row = stravaRowFromCsv(csvRow, reading.summary);
    const refusal = row === null ? 'no date and time of its start can be read' : implausibleRow(row);
    if (refusal !== null) refusals.push(`activities.csv, activity ${csvRow.activityId}: ${refusal}`);
    // A file that could not be read still goes along: the core stores it, and its metrics may be computed later.
    if (row === null || refusal !== null) skipped++;
    else await sender.add({ row, file });
    const done = i + 1;
    if (done % exportProgressEvery === 0 || done === rows.length) onProgress({ done, total: rows.length });
  }
  await sender.finish();
  return { ...withRefusals(sender.summary, refusals), skipped };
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
  const refusals: string[] = [];
  let skipped = 0;
  for (const [i, path] of paths.entries()) {
    const { summary, refusal } = await readFileSummary(commands, null, path);
    if (summary) items.push({ row: activityRowFromFile(summary, fileDisplayName(path)), file: path });
    else skipped++;
    if (refusal) refusals.push(refusal);
    onProgress({ done: i + 1, total: paths.length });
  }
  const sender = new BatchSender(commands, null);
  for (const item of items) await sender.add(item);
  await sender.finish();
  return { ...withRefusals(sender.summary, refusals), skipped };
}
