/**
 * The root's metrics cache: the per-run metrics the core keeps, growing while the recent runs without
 * them are measured. A change of inputs cancels the running pass; once that pass has finished the run it
 * was on, a fresh pass starts for the latest inputs, so no run waits for the next reload.
 *
 * `read` tells that the pass for the current activities has handed out what the core keeps, or has ended.
 *
 * @example
 *   const { state: { metrics, pending }, read } = useActivityMetrics(data.activities, today, 460);
 */
import { useEffect, useMemo, useRef, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { createCommands } from '../../engine/commands/commands';
import { invoke } from '../../platform/ipc';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import { useLatest } from '../../platform/hooks/useLatest';
import { runMetricsPass, sameMetricsState, type MetricsPassInputs, type PassControl } from './metricsPass';

const commands = createCommands(invoke);

const emptyState: ActivityMetricsState = { metrics: new Map(), pending: 0 };

interface PassQueue {
  running: PassControl | null;
  /** The latest inputs, waiting for the running pass to end. */
  waiting: MetricsPassInputs | null;
}

interface PassOutcome {
  publish(state: ActivityMetricsState, inputs: MetricsPassInputs): void;
  /** The pass for `inputs` ran to its end, whether or not it handed anything out. */
  ended(inputs: MetricsPassInputs): void;
}

function startWaitingPass(queue: PassQueue, outcome: PassOutcome): void {
  const inputs = queue.waiting;
  if (queue.running !== null || inputs === null) return;
  const control: PassControl = { cancelled: false };
  queue.running = control;
  queue.waiting = null;
  void runMetricsPass(commands, inputs, control, (state) => outcome.publish(state, inputs)).finally(() => {
    queue.running = null;
    if (!control.cancelled) outcome.ended(inputs);
    startWaitingPass(queue, outcome);
  });
}

/**
 * `activities` is null or undefined while they load; `stored`, the metrics read with them, are shown until
 * the first pass hands out its own.
 */
export function useActivityMetrics(
  activities: readonly Activity[] | null | undefined,
  today: string,
  windowDays = 190,
  stored?: ReadonlyMap<string, ActivityMetrics>,
): { state: ActivityMetricsState; read: boolean } {
  const [state, setState] = useState<ActivityMetricsState>(emptyState);
  // The activities whose pass has handed out what the core keeps: apart from the state, whose identity the
  // views' memos follow.
  const [readFor, setReadFor] = useState<readonly Activity[] | null>(null);
  const queue = useRef<PassQueue>({ running: null, waiting: null });
  // Read with these activities, in the same reload: the pass takes them rather than reading them again.
  const latestStored = useLatest(stored);

  useEffect(() => {
    const passes = queue.current;
    passes.waiting = activities ? { activities, today, windowDays, stored: latestStored.current } : null;
    // A pass that finds what is shown already (no stored metrics, nothing to measure) leaves the state as
    // it is, so nothing that reads the metrics is worked out or drawn again for it.
    startWaitingPass(passes, {
      publish: (next, inputs) => {
        setState((shown) => (sameMetricsState(shown, next) ? shown : next));
        setReadFor(inputs.activities);
      },
      ended: (inputs) => setReadFor(inputs.activities),
    });
    return () => {
      if (passes.running !== null) passes.running.cancelled = true;
      passes.waiting = null;
    };
  }, [activities, today, windowDays, latestStored]);

  const shown = useMemo(() => (state === emptyState && stored ? { metrics: stored, pending: 0 } : state), [state, stored]);
  return { state: shown, read: Boolean(activities) && readFor === activities };
}
