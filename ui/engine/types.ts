/**
 * The records the page shares with the native core and between its own modules. Plan, training and
 * health records cross the command interface as JSON with camelCase keys; `ActivityRow` keeps the
 * core's snake_case keys. Optional keys are left out of the JSON when absent, never written as null,
 * unless the type says `| null`.
 */

// ---- Plan ------------------------------------------------------------------------------------------

export type Lane = 'run' | 'ride';

export type RunBlockKind =
  | 'base'
  | 'volume'
  | 'build'
  | 'speed'
  | 'threshold'
  | 'maintenance'
  | 'recovery'
  | 'returnToRun'
  | 'taper'
  | 'offSeason';
export type RideBlockKind = 'cycling' | 'cyclingMaintenance';
export type BlockKind = RunBlockKind | RideBlockKind;

export type GoalDistance = '5k' | '10k' | 'half' | 'marathon';
export type FocusStage = 'general' | 'specific';
export type FocusPhase = 'base' | 'hills' | 'speed' | 'threshold' | 'specific';
/** Absent or empty means balanced. */
export type Emphasis = 'speed' | 'threshold' | 'endurance';

export interface BlockFocus {
  distance: GoalDistance;
  emphasis?: Emphasis | '';
  stage?: FocusStage;
  phase?: FocusPhase;
  runsPerWeek?: number;
}

export interface Block {
  id: string;
  lane: Lane;
  kind: BlockKind;
  name: string;
  /** The Monday of the first week. */
  startWeek: string;
  /** 1 to `maxBlockWeeks`. */
  weeks: number;
  startKm: number;
  peakKm: number;
  cutbackEvery: number | null;
  cutbackFactor: number;
  /** Week index (as text) to the km of that week. */
  overrides: Record<string, number>;
  notes?: string;
  focus?: BlockFocus;
  runsPerWeek?: number;
  /** When present, even empty, it replaces the `cutbackEvery` rule. */
  cutbackWeeks?: number[];
}

export type RacePriority = 'A' | 'B' | 'C';

export interface Race {
  id: string;
  name: string;
  date: string;
  lane: Lane;
  distanceM: number | null;
  priority: RacePriority;
  tentative?: boolean;
  /** The finishing time once it has been run. */
  resultTimeS?: number;
}

export interface LongTermGoal {
  kind: 'longTerm';
  id: string;
  label: string;
  distanceM: number;
  targetTimeS: number;
  byDate: string;
}

export interface RaceGoal {
  kind: 'race';
  id: string;
  label: string;
  raceId: string;
  targetTimeS: number;
}

export interface ConsistencyGoal {
  kind: 'consistency';
  id: string;
  label: string;
  lane: Lane;
  minWeeklyKm: number;
}

export type Goal = LongTermGoal | RaceGoal | ConsistencyGoal;

export interface Commute {
  kmPerWeek: number;
  /** A week's Monday to that week's commute km, in place of `kmPerWeek`. */
  exceptions: Record<string, number>;
}

export interface Plan {
  races: Race[];
  goals: Goal[];
  blocks: Block[];
  commute: Commute;
}

/** One week of a lane as the plan sets it. */
export interface LaneWeek {
  weekStart: string;
  lane: Lane;
  /** blockKm + baselineKm. */
  km: number;
  blockKm: number;
  /** The commute km on the ride lane, 0 on the run lane. */
  baselineKm: number;
  blockId: string | null;
  kind: BlockKind | null;
  weekIndex: number | null;
  overridden: boolean;
}

// ---- Paces and workouts ----------------------------------------------------------------------------

/** Two paces in seconds per km; the faster pace is the smaller number. */
export interface PaceRange {
  fast: number;
  slow: number;
}

export interface PaceZones {
  E: PaceRange;
  M: PaceRange;
  H: PaceRange;
  T: PaceRange;
  I: PaceRange;
  R: PaceRange;
}

export type Zone = keyof PaceZones | 'jog' | 'test' | 'hill';

export type StepKind = 'warmup' | 'work' | 'recovery' | 'cooldown' | 'steady';

/** Measured by distance or by time; with both, each measure uses its own; with neither it counts as 0. */
export interface WorkoutStep {
  kind: StepKind;
  zone: Zone;
  distanceM?: number;
  durationS?: number;
}

/** Repeats are not nested: the steps inside are plain steps. */
export interface RepeatStep {
  kind: 'repeat';
  times: number;
  steps: WorkoutStep[];
}

export interface Workout {
  steps: (WorkoutStep | RepeatStep)[];
}

export type SessionType =
  | 'easy'
  | 'recovery'
  | 'strides'
  | 'long'
  | 'mediumLong'
  | 'intervals'
  | 'threshold'
  | 'marathonPace'
  | 'halfMarathonPace'
  | 'repetitions'
  | 'hills'
  | 'hillSprints'
  | 'fartlek'
  | 'progression'
  | 'test'
  | 'race'
  | 'gym'
  | 'ride'
  | 'commute';

export type LongRunVariant = 'easy' | 'finish' | 'mpBlocks' | 'tBlocks';

// ---- Sessions and week edits -----------------------------------------------------------------------

export type SessionSport = 'run' | 'ride' | 'gym';

/** The alternative chosen for a generated session. */
export interface SessionChoice {
  type: SessionType;
  /** A format index of the session library. */
  format?: number;
  long?: LongRunVariant;
}

export interface Session {
  id: string;
  /** The day it is planned on now. */
  date: string;
  /** The day the plan put it on. */
  plannedDate: string;
  sport: SessionSport;
  type: SessionType;
  title: string;
  km: number;
  durationS: number;
  load: number;
  workout?: Workout;
  blockId?: string;
  note?: string;
  raceId?: string;
  chosen?: boolean;
  edited?: boolean;
  added?: boolean;
}

/** One session's entry in the edits of its week. */
export interface SessionEdit {
  date?: string;
  deleted?: boolean;
  title?: string;
  workout?: Workout;
  km?: number;
  durationS?: number;
  choice?: SessionChoice;
}

export interface WeekEdits {
  /** A Monday. */
  weekStart: string;
  sessions: Record<string, SessionEdit>;
  added: Session[];
}

// ---- Training, activity and health records --------------------------------------------------------

export interface FitnessTest {
  id: string;
  date: string;
  distanceM: number;
  durationS: number;
  /** Average heart rate of the last 20 minutes; null or absent when not entered. */
  avgHrLast20?: number | null;
  notes?: string | null;
}

export type ActivitySource = 'garmin' | 'strava-export' | 'file' | 'strava_mcp_snapshot';

/** One stored activity as the core lists it (snake_case keys). */
export interface ActivityRow {
  id: string;
  /** Local date-time text: "2026-11-04T07:30:00". */
  start_local: string;
  sport_type: string;
  name: string;
  distance_m: number | null;
  moving_time_s: number | null;
  elapsed_time_s: number | null;
  elevation_gain_m: number | null;
  avg_speed_mps: number | null;
  max_speed_mps: number | null;
  avg_cadence: number | null;
  relative_effort: number | null;
  calories: number | null;
  /** Anything but true counts as false. */
  is_commute: boolean | null;
  is_trainer: boolean | null;
  tags: string[] | null;
  training_load?: number | null;
  avg_hr?: number | null;
  max_hr?: number | null;
  /** Seconds per heart-rate zone, zone 1 first. */
  hr_zones_s?: number[] | null;
  source?: ActivitySource | null;
}

/** One day of health data; a value is null when the day has none. */
export interface DailyHealth {
  date: string;
  restingHr: number | null;
  hrvNight: number | null;
  hrvWeekly: number | null;
  /** Garmin's HRV status word, "BALANCED" when balanced. */
  hrvStatus: string | null;
  hrvLow: number | null;
  hrvHigh: number | null;
  sleepS: number | null;
  sleepScore: number | null;
  bodyBatteryMax: number | null;
  bodyBatteryMin: number | null;
  stressAvg: number | null;
}

/** Per-activity metrics kept by the core as opaque JSON text with the page's version number. */
export interface StoredMetrics {
  activityId: string;
  version: number;
  json: string;
}

/** A flat map of setting keys to text; an absent key and an empty value both count as unset. */
export type Settings = Record<string, string>;

/** One key and the value it is to hold, in a write of several settings. */
export interface SettingEntry {
  key: string;
  value: string;
}
