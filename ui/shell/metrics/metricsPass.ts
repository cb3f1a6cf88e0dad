/**
 * One pass of the metrics cache: take the metrics the core keeps, then measure the recent runs that have
 * a file but no current metrics, newest first, saving each result before it is handed out, so what the
 * views show always matches what is stored. Failures are never shown: a run that cannot be read, parsed
 * or saved simply has no metrics until a later pass tries again.
 *
 * @example
 *   const control = { cancelled: false };
 *   await runMetricsPass(commands, { activities, today: '2026-03-02', windowDays: 460 }, control, setState);
 */
import type { Activity } from '../../engine/activities/activity';
import type { Commands } from '../../engine/commands/commands';
import { addDays } from '../../engine/dates/dates';
import { parseActivityFile } from '../../engine/files/parse';
import { computeActivityMetrics, metricsVersion, type ActivityMetrics } from '../../engine/metrics/activityMetrics';
import { storedMetricsOrNull } from '../../engine/metrics/storedMetrics';
import type { StoredMetrics } from '../../engine/types';
import type { ActivityMetricsState } from '../../engine/viewInputs';

export type MetricsCommands = Pick<
  Commands,
  'listActivityMetrics' | 'listActivityFileIds' | 'readActivityFile' | 'saveActivityMetrics'
>;

export interface MetricsPassInputs {
  activities: readonly Activity[];
  today: string;
  windowDays: number;
  /** The metrics the core keeps, as read with the activities; read anew when absent. */
  stored?: ReadonlyMap<string, ActivityMetrics>;
}

/** The same pending count and the same metrics records under the same runs. */
export function sameMetricsState(a: ActivityMetricsState, b: ActivityMetricsState): boolean {
  if (a.pending !== b.pending || a.metrics.size !== b.metrics.size) return false;
  for (const [id, metrics] of b.metrics) if (a.metrics.get(id) !== metrics) return false;
  return true;
}

/** Set by the owner when the inputs change: the pass finishes the run it is on, then stops silently. */
export interface PassControl {
  cancelled: boolean;
}

// Publishing after every run would re-render the views hundreds of times in a long first pass.
const publishEvery = 10;

export async function runMetricsPass(
  commands: MetricsCommands,
  inputs: MetricsPassInputs,
  control: PassControl,
  publish: (state: ActivityMetricsState) => void,
): Promise<void> {
  let stored: ReadonlyMap<string, ActivityMetrics>;
  let fileIds: string[];
  try {
    [stored, fileIds] = await Promise.all([
      inputs.stored ?? commands.listActivityMetrics().then(currentMetrics),
      commands.listActivityFileIds(),
    ]);
  } catch {
    return;
  }
  if (control.cancelled) return;
  const metrics = new Map(stored);
  const runs = runsToMeasure(inputs, metrics, new Set(fileIds));
  publish({ metrics: new Map(metrics), pending: runs.length });
  for (let handled = 1; handled <= runs.length && !control.cancelled; handled++) {
    await measure(commands, runs[handled - 1].id, metrics);
    if (control.cancelled) return;
    if (handled % publishEvery === 0 || handled === runs.length) {
      publish({ metrics: new Map(metrics), pending: runs.length - handled });
    }
    // Lets input and rendering through between two runs of a long pass.
    if (handled < runs.length) await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

/**
 * Stored metrics of the current version, of every date; a row that does not parse to the record the views
 * read is left out, so its run is measured again.
 */
export function currentMetrics(stored: readonly StoredMetrics[]): Map<string, ActivityMetrics> {
  const metrics = new Map<string, ActivityMetrics>();
  for (const row of stored) {
    if (row.version !== metricsVersion) continue;
    const value = storedMetricsOrNull(row.json);
    if (value !== null) metrics.set(row.activityId, value);
  }
  return metrics;
}

/** Runs of the window with a stored file and no current metrics, newest first. */
function runsToMeasure(
  { activities, today, windowDays }: MetricsPassInputs,
  metrics: ReadonlyMap<string, ActivityMetrics>,
  fileIds: ReadonlySet<string>,
): Activity[] {
  const from = addDays(today, -windowDays);
  return activities
    .filter((a) => a.sport === 'run' && a.startLocal.slice(0, 10) >= from && fileIds.has(a.id) && !metrics.has(a.id))
    .sort((a, b) => (a.startLocal < b.startLocal ? 1 : a.startLocal > b.startLocal ? -1 : 0));
}

async function measure(commands: MetricsCommands, id: string, metrics: Map<string, ActivityMetrics>): Promise<void> {
  try {
    const json = JSON.stringify(computeActivityMetrics(await parseActivityFile(await commands.readActivityFile(id))));
    await commands.saveActivityMetrics(id, metricsVersion, json);
    // The map holds what was stored, not the in-memory value, so a later load reads back the same thing.
    metrics.set(id, JSON.parse(json) as ActivityMetrics);
  } catch {
    // Left without metrics; the next pass tries the run again.
  }
}
