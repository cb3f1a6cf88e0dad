/**
 * The page's one gateway to the native core: a thin wrapper per command. Each sends one JSON object of
 * camelCase arguments through an injected `invoke` (the shell's bridge in the program, a fake in tests)
 * and passes a failure on as the core's own error text, unchanged.
 *
 * Arguments that may be null go out as an explicit null, never undefined (which JSON would drop), and no
 * number goes out that JSON cannot carry: NaN becomes null on the wire, and for `set_commute_exception`
 * null means "delete the exception".
 *
 * @example
 *   const commands = createCommands(invoke);
 *   const { activities, leftOut } = await commands.listActivities();
 */
import { activityBuilder, type Activity } from '../activities/activity';
import { mapAtOnce, type MapItems } from '../activities/mapItems';
import type {
  ExportIndex,
  FetchFilesSummary,
  FileImportSummary,
  FilesStatus,
  GarminStatus,
  ImportItem,
  ImportSummary,
  SyncSummary,
} from './commandTypes';
import { garminLoadRescale } from '../activities/effort';
import { isStoredStart } from '../dates/storedDates';
import type { RecordWrite } from '../edits/planWrites';
import { normalizePlan } from '../plan/normalizePlan';
import type {
  ActivityRow,
  Block,
  DailyHealth,
  FitnessTest,
  Goal,
  Plan,
  Race,
  SettingEntry,
  Settings,
  StoredMetrics,
  WeekEdits,
} from '../types';

/** How many of the plan's stored rows of each kind the core could not read and left out. */
export interface UnreadablePlanRows {
  races: number;
  goals: number;
  blocks: number;
  /** The weekly commute and its week exceptions. */
  commute: number;
}

/** The plan as stored, without the rows the core could not read, and how many those were. */
export interface StoredPlan {
  plan: Plan;
  unreadable: UnreadablePlanRows;
}

const noUnreadableRows: UnreadablePlanRows = { races: 0, goals: 0, blocks: 0, commute: 0 };

export interface ListedActivities {
  activities: Activity[];
  /** Stored rows left out. */
  leftOut: number;
}

/** Sends a command; resolves with its JSON value or raw bytes, rejects with the core's error text. */
export type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

type None = Record<string, never>;

/** Every command the page sends: its argument object and its answer. */
export interface CommandMap {
  /** A row the core could not read is null in its place. */
  list_activities: [None, (ActivityRow | null)[]];
  get_settings: [None, Settings];
  set_setting: [{ key: string; value: string }, null];
  /** Every entry stored in one transaction, in order, or none of them. */
  set_settings: [{ settings: readonly SettingEntry[] }, null];
  /** `unreadable` only when the core left rows out. */
  get_plan: [None, Plan & { unreadable?: UnreadablePlanRows }];
  upsert_race: [{ race: Race }, null];
  delete_race: [{ id: string }, null];
  upsert_goal: [{ goal: Goal }, null];
  delete_goal: [{ id: string }, null];
  upsert_block: [{ block: Block }, null];
  delete_block: [{ id: string }, null];
  set_commute_km: [{ km: number }, null];
  set_commute_exception: [{ weekStart: string; km: number | null }, null];
  /** Every write stored in one transaction, in order, or none of them. */
  apply_plan_change: [{ writes: readonly RecordWrite[] }, null];
  /** A record the core could not read is null in its place, in this list and the three below. */
  list_week_edits: [None, (WeekEdits | null)[]];
  save_week_edits: [{ edits: WeekEdits }, null];
  list_fitness_tests: [None, (FitnessTest | null)[]];
  upsert_fitness_test: [{ test: FitnessTest }, null];
  delete_fitness_test: [{ id: string }, null];
  list_ignored_findings: [None, (string | null)[]];
  set_finding_ignored: [{ findingId: string; ignored: boolean }, null];
  list_health: [{ from: string }, (DailyHealth | null)[]];
  garmin_status: [None, GarminStatus];
  garmin_set_key: [{ key: string }, null];
  garmin_clear_key: [None, null];
  garmin_sync: [{ full: boolean; today: string }, SyncSummary];
  garmin_files_status: [{ today: string }, FilesStatus];
  garmin_fetch_files: [{ today: string; max: number }, FetchFilesSummary];
  list_activity_file_ids: [None, string[]];
  read_activity_file: [{ id: string }, unknown];
  list_activity_metrics: [None, StoredMetrics[]];
  save_activity_metrics: [{ activityId: string; version: number; json: string }, null];
  read_strava_export: [{ path: string }, ExportIndex];
  read_import_file: [{ archive: string | null; entry: string }, unknown];
  import_activity_items: [{ archive: string | null; items: ImportItem[] }, FileImportSummary];
  import_strava_snapshot: [{ path: string }, ImportSummary];
  reset_all_data: [None, null];
  read_share_file: [{ path: string }, string];
  write_share_file: [{ path: string; contents: string }, null];
}

export type CommandName = keyof CommandMap;

/** The path of the first number JSON would not carry (NaN and the infinities become null), if any. */
function nonFinitePath(value: unknown, path: string): string | null {
  if (typeof value === 'number') return Number.isFinite(value) ? null : path;
  if (value === null || typeof value !== 'object' || value instanceof Uint8Array) return null;
  for (const [key, inner] of Object.entries(value)) {
    const found = nonFinitePath(inner, Array.isArray(value) ? `${path}[${key}]` : path ? `${path}.${key}` : key);
    if (found !== null) return found;
  }
  return null;
}

// Failures are texts, as the core's are, so callers show every error alike.
async function send<K extends CommandName>(invoke: Invoke, command: K, args?: CommandMap[K][0]): Promise<CommandMap[K][1]> {
  const bad = nonFinitePath(args, '');
  if (bad !== null) throw `${command}: ${bad} must be a number`;
  const answer = args === undefined ? await invoke(command) : await invoke(command, args);
  return answer as CommandMap[K][1];
}

/** The core reads these as 64-bit integers; a fraction or a negative count would fail its argument check. */
function checkWhole(command: CommandName, key: string, value: number, count: boolean): void {
  if (!Number.isInteger(value) || (count && value < 0)) {
    throw `${command}: ${key} must be a whole number${count ? ' ≥ 0' : ''} (got ${String(value)})`;
  }
}

/** The raw answer of a file command as bytes; anything else is a broken answer, never an empty file. */
export function asBytes(command: CommandName, answer: unknown): Uint8Array {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (Array.isArray(answer) && answer.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) {
    return Uint8Array.from(answer as number[]);
  }
  throw `${command} answered no file bytes`;
}

export function createCommands(invoke: Invoke) {
  return {
    /** The activities the page can use; rows the core could not read or whose start is no stored date are counted. */
    /** `mapItems` runs each step over the rows (the page hands a long list to it a part at a time). */
    async listActivities(mapItems: MapItems = mapAtOnce): Promise<ListedActivities> {
      const rows = await send(invoke, 'list_activities');
      const usable = rows.filter((row): row is ActivityRow => row !== null && isStoredStart(row.start_local));
      const built = await mapItems(usable, activityBuilder());
      return { activities: await mapItems(built, garminLoadRescale(built)), leftOut: rows.length - usable.length };
    },
    getSettings: () => send(invoke, 'get_settings'),
    setSetting: async (key: string, value: string) => void (await send(invoke, 'set_setting', { key, value })),
    /** All of the settings are stored, in order, or none: a refused one leaves every key as it was. */
    setSettings: async (entries: readonly SettingEntry[]) => void (await send(invoke, 'set_settings', { settings: entries })),
    async getPlan(): Promise<StoredPlan> {
      const { unreadable, ...plan } = await send(invoke, 'get_plan');
      return { plan: normalizePlan(plan), unreadable: unreadable ?? noUnreadableRows };
    },
    upsertRace: async (race: Race) => void (await send(invoke, 'upsert_race', { race })),
    deleteRace: async (id: string) => void (await send(invoke, 'delete_race', { id })),
    upsertGoal: async (goal: Goal) => void (await send(invoke, 'upsert_goal', { goal })),
    deleteGoal: async (id: string) => void (await send(invoke, 'delete_goal', { id })),
    upsertBlock: async (block: Block) => void (await send(invoke, 'upsert_block', { block })),
    deleteBlock: async (id: string) => void (await send(invoke, 'delete_block', { id })),
    setCommuteKm: async (km: number) => void (await send(invoke, 'set_commute_km', { km })),
    /** A null km removes the week's exception; a number sets it. */
    setCommuteException: async (weekStart: string, km: number | null) =>
      void (await send(invoke, 'set_commute_exception', { weekStart, km })),
    /** All of the writes are stored, in order, or none: a refused one leaves the plan as it was. */
    applyPlanChange: async (writes: readonly RecordWrite[]) => void (await send(invoke, 'apply_plan_change', { writes })),
    listWeekEdits: () => send(invoke, 'list_week_edits'),
    saveWeekEdits: async (edits: WeekEdits) => void (await send(invoke, 'save_week_edits', { edits })),
    listFitnessTests: () => send(invoke, 'list_fitness_tests'),
    upsertFitnessTest: async (test: FitnessTest) => void (await send(invoke, 'upsert_fitness_test', { test })),
    deleteFitnessTest: async (id: string) => void (await send(invoke, 'delete_fitness_test', { id })),
    listIgnoredFindings: () => send(invoke, 'list_ignored_findings'),
    setFindingIgnored: async (findingId: string, ignored: boolean) =>
      void (await send(invoke, 'set_finding_ignored', { findingId, ignored })),
    listHealth: (from: string) => send(invoke, 'list_health', { from }),
    garminStatus: () => send(invoke, 'garmin_status'),
    garminSetKey: async (key: string) => void (await send(invoke, 'garmin_set_key', { key })),
    garminClearKey: async () => void (await send(invoke, 'garmin_clear_key')),
    garminSync: (full: boolean, today: string) => send(invoke, 'garmin_sync', { full, today }),
    garminFilesStatus: (today: string) => send(invoke, 'garmin_files_status', { today }),
    async garminFetchFiles(today: string, max: number): Promise<FetchFilesSummary> {
      checkWhole('garmin_fetch_files', 'max', max, true);
      return send(invoke, 'garmin_fetch_files', { today, max });
    },
    listActivityFileIds: () => send(invoke, 'list_activity_file_ids'),
    readActivityFile: async (id: string) => asBytes('read_activity_file', await send(invoke, 'read_activity_file', { id })),
    listActivityMetrics: () => send(invoke, 'list_activity_metrics'),
    async saveActivityMetrics(activityId: string, version: number, json: string): Promise<void> {
      checkWhole('save_activity_metrics', 'version', version, false);
      await send(invoke, 'save_activity_metrics', { activityId, version, json });
    },
    readStravaExport: (path: string) => send(invoke, 'read_strava_export', { path }),
    /** With archive null, entry is the path of a single file on disk. */
    readImportFile: async (archive: string | null, entry: string) =>
      asBytes('read_import_file', await send(invoke, 'read_import_file', { archive: archive ?? null, entry })),
    importActivityItems: (archive: string | null, items: readonly ImportItem[]) =>
      send(invoke, 'import_activity_items', {
        archive: archive ?? null,
        items: items.map((item) => ({ row: item.row, file: item.file ?? null })),
      }),
    importStravaSnapshot: (path: string) => send(invoke, 'import_strava_snapshot', { path }),
    resetAllData: async () => void (await send(invoke, 'reset_all_data')),
    readShareFile: (path: string) => send(invoke, 'read_share_file', { path }),
    writeShareFile: async (path: string, contents: string) => void (await send(invoke, 'write_share_file', { path, contents })),
  };
}

export type Commands = ReturnType<typeof createCommands>;
