/**
 * A stand-in for the native core in page tests, at the fetch seam: it keeps a small store (settings, plan,
 * week edits, tests, ignored findings, activities, health), answers the commands the root sends as the
 * core would, records every call, and can fail a command or hold its answer until the test releases it.
 *
 * @example
 *   const core = installFakeCore({ activities: [makeRow()] });
 *   core.fail('upsert_block', 'disk full');     // also refuses that write inside a plan change, which then stores nothing
 *   core.fail('set_setting', 'disk full');      // also refuses a write of several settings, which then stores none
 *   const held = core.hold('get_plan'); … held.release();
 */
import { vi } from 'vitest';
import type { GarminStatus, ImportSummary, SyncSummary } from '../engine/commands/commandTypes';
import type { RecordWrite } from '../engine/edits/planWrites';
import type { ActivityRow, DailyHealth, FitnessTest, Plan, SettingEntry, Settings, StoredMetrics, WeekEdits } from '../engine/types';

export interface FakeCoreState {
  settings: Settings;
  plan: Plan;
  weekEdits: WeekEdits[];
  tests: FitnessTest[];
  ignored: string[];
  activities: ActivityRow[];
  /** The metrics rows it answers; what is saved is not kept. */
  metrics: StoredMetrics[];
  health: DailyHealth[];
  garminStatus: GarminStatus;
  syncSummary: SyncSummary;
  importSummary: ImportSummary;
  /** Answers of the shell's open dialog, in order; null when the list is used up. */
  dialogAnswers: Array<string | string[] | null>;
}

export interface FakeCall {
  command: string;
  args: Record<string, unknown>;
}

export interface HeldCommand {
  /** Resolves once the held call has arrived. */
  reached: Promise<void>;
  release(): void;
}

type Json = Record<string, unknown>;

const emptyPlan = (): Plan => ({ races: [], goals: [], blocks: [], commute: { kmPerWeek: 0, exceptions: {} } });

function defaults(): FakeCoreState {
  return {
    // An established user who has seen this version's notes: no release-notes banner at start.
    settings: { onboarded: '1', last_seen_version: '0.10.6' },
    plan: emptyPlan(),
    weekEdits: [],
    tests: [],
    ignored: [],
    activities: [],
    metrics: [],
    health: [],
    garminStatus: { hasKey: false, keySource: null, lastSync: null, syncOnStart: false },
    syncSummary: { fetched: 0, inserted: 0, updated: 0, stravaMerged: 0, totalInDb: 0, healthDays: 0, healthError: null, skipped: [] },
    importSummary: { read: 0, inserted: 0, updated: 0, invalid: 0, errors: [], total_in_db: 0 },
    dialogAnswers: [],
  };
}

const upsert = <T extends { id: string }>(list: T[], record: T) => {
  const at = list.findIndex((item) => item.id === record.id);
  if (at >= 0) list[at] = record;
  else list.push(record);
};
const remove = <T extends { id: string }>(list: T[], id: string) => list.filter((item) => item.id !== id);

/** The single command that carries out each write of a plan change; a write holds that command's arguments. */
const writeCommands: Record<RecordWrite['kind'], string> = {
  saveRace: 'upsert_race',
  deleteRace: 'delete_race',
  saveGoal: 'upsert_goal',
  deleteGoal: 'delete_goal',
  saveBlock: 'upsert_block',
  deleteBlock: 'delete_block',
};

/** The text a failed command answers, if the test made it fail. */
type Refusal = (command: string) => string | undefined;

function answer(state: FakeCoreState, command: string, args: Json, refusal: Refusal): unknown {
  const { plan } = state;
  switch (command) {
    case 'get_settings':
      return { ...state.settings };
    case 'set_setting':
      state.settings[args.key as string] = args.value as string;
      return null;
    case 'set_settings': {
      // As the core's one transaction: a refused key leaves every key as it was.
      const written: Settings = {};
      for (const { key, value } of args.settings as SettingEntry[]) {
        const refused = refusal('set_setting');
        if (refused !== undefined) throw refused;
        written[key] = value;
      }
      Object.assign(state.settings, written);
      return null;
    }
    case 'list_activities':
      return state.activities;
    case 'get_plan':
      return structuredClone(plan);
    case 'list_week_edits':
      return structuredClone(state.weekEdits);
    case 'list_fitness_tests':
      return structuredClone(state.tests);
    case 'list_ignored_findings':
      return [...state.ignored];
    case 'list_health':
      return state.health.filter((day) => day.date >= (args.from as string));
    case 'upsert_block':
      upsert(plan.blocks, args.block as Plan['blocks'][number]);
      return null;
    case 'delete_block':
      plan.blocks = remove(plan.blocks, args.id as string);
      return null;
    case 'upsert_race':
      upsert(plan.races, args.race as Plan['races'][number]);
      return null;
    case 'delete_race':
      plan.races = remove(plan.races, args.id as string);
      plan.goals = plan.goals.filter((goal) => goal.kind !== 'race' || goal.raceId !== args.id);
      return null;
    case 'upsert_goal':
      upsert(plan.goals, args.goal as Plan['goals'][number]);
      return null;
    case 'delete_goal':
      plan.goals = remove(plan.goals, args.id as string);
      return null;
    case 'set_commute_km':
      plan.commute.kmPerWeek = args.km as number;
      return null;
    case 'set_commute_exception':
      if (args.km === null) delete plan.commute.exceptions[args.weekStart as string];
      else plan.commute.exceptions[args.weekStart as string] = args.km as number;
      return null;
    case 'apply_plan_change': {
      // As the core's one transaction: the writes go to a copy, which becomes the plan once all are done.
      const copy = { ...state, plan: structuredClone(plan) };
      for (const write of args.writes as (RecordWrite & Json)[]) {
        const single = writeCommands[write.kind];
        const refused = refusal(single);
        if (refused !== undefined) throw refused;
        answer(copy, single, write, refusal);
      }
      state.plan = copy.plan;
      return null;
    }
    case 'save_week_edits': {
      const edits = args.edits as WeekEdits;
      state.weekEdits = [...state.weekEdits.filter((week) => week.weekStart !== edits.weekStart), edits];
      return null;
    }
    case 'upsert_fitness_test':
      upsert(state.tests, args.test as FitnessTest);
      return null;
    case 'delete_fitness_test':
      state.tests = remove(state.tests, args.id as string);
      return null;
    case 'set_finding_ignored':
      state.ignored = state.ignored.filter((id) => id !== args.findingId);
      if (args.ignored) state.ignored.push(args.findingId as string);
      return null;
    case 'list_activity_metrics':
      return state.metrics;
    case 'list_activity_file_ids':
      return [];
    // It keeps no saved metrics and no files: what is saved is gone, what is read is not there.
    case 'save_activity_metrics':
    case 'write_share_file':
      return null;
    case 'read_activity_file':
    case 'read_import_file':
    case 'read_strava_export':
    case 'read_share_file':
      throw `${command}: ${String(args.path ?? args.entry ?? args.id)} could not be read`;
    case 'import_activity_items':
      return { read: 0, inserted: 0, updated: 0, duplicates: 0, files: 0, errors: [], totalInDb: state.activities.length };
    case 'garmin_files_status':
      return { have: 0, total: 0, unavailable: 0 };
    case 'garmin_set_key':
      state.garminStatus = { ...state.garminStatus, hasKey: true, keySource: 'settings' };
      return null;
    case 'garmin_clear_key':
      state.garminStatus = { ...state.garminStatus, hasKey: false, keySource: null };
      return null;
    case 'reset_all_data':
      Object.assign(state, defaults(), { settings: {} });
      return null;
    case 'garmin_status':
      return state.garminStatus;
    case 'garmin_sync':
      return state.syncSummary;
    case 'garmin_fetch_files':
      return { downloaded: 0, remaining: 0, failed: [], unavailable: 0, rateLimited: false };
    case 'import_strava_snapshot':
      return state.importSummary;
    case 'shell/dialog/open':
      return state.dialogAnswers.shift() ?? null;
    case 'shell/updater/check':
      return null;
    case 'shell/app/version':
      return '0.10.6';
    default:
      throw `unknown command ${command}`;
  }
}

export function installFakeCore(initial: Partial<FakeCoreState> = {}) {
  const state: FakeCoreState = { ...defaults(), ...structuredClone(initial) };
  const calls: FakeCall[] = [];
  const failures = new Map<string, string>();
  const held = new Map<string, Array<{ arrived: () => void; gate: Promise<void> }>>();
  const scripted = new Map<string, (args: Json) => unknown>();

  async function respond(url: string, init?: RequestInit): Promise<Response> {
    const command = url.replace('ipc://localhost/', '');
    const args = JSON.parse((init?.body as string | undefined) ?? '{}') as Json;
    calls.push({ command, args });
    const waiting = held.get(command)?.shift();
    if (waiting) {
      waiting.arrived();
      await waiting.gate;
    }
    const failure = failures.get(command);
    try {
      if (failure !== undefined) throw failure;
      const reply = scripted.get(command) ?? ((given: Json) => answer(state, command, given, (name) => failures.get(name)));
      const value = reply(args);
      // File commands answer raw bytes, as the core does.
      if (value instanceof Uint8Array) {
        return new Response(new Uint8Array(value), { status: 200, headers: { 'content-type': 'application/octet-stream' } });
      }
      return new Response(JSON.stringify(value), { status: 200, headers: { 'content-type': 'application/json' } });
    } catch (error) {
      return new Response(JSON.stringify(String(error)), { status: 400, headers: { 'content-type': 'application/json' } });
    }
  }

  vi.stubGlobal('fetch', vi.fn(respond));

  return {
    state,
    calls,
    /** The names of the commands sent so far, in order. */
    commands: () => calls.map((call) => call.command),
    fail(command: string, text: string) {
      failures.set(command, text);
    },
    succeed(command: string) {
      failures.delete(command);
    },
    /** Answers the command from `reply` from now on (a throw becomes the core's error text). */
    answerWith(command: string, reply: (args: Json) => unknown) {
      scripted.set(command, reply);
    },
    /** The next call of the command waits for `release`. */
    hold(command: string): HeldCommand {
      let arrived = () => {};
      let release = () => {};
      const reached = new Promise<void>((resolve) => (arrived = resolve));
      const gate = new Promise<void>((resolve) => (release = resolve));
      held.set(command, [...(held.get(command) ?? []), { arrived, gate }]);
      return { reached, release };
    },
  };
}

export type FakeCore = ReturnType<typeof installFakeCore>;
