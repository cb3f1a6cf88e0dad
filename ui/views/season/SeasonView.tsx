import { useCallback, useMemo, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import type { LthrTest } from '../../engine/hr/hrProfile';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { WeekActuals } from '../../engine/model/load';
import { planningContextOf, type TrainingState } from '../../engine/model/trainingModel';
import { buildWindows, currentWindow, windowGoalTarget } from '../../engine/season/buildWindows';
import { moveBlockBoundary, setSessionChoice, setWeekOverride, toggleCutbackWeek } from '../../engine/season/seasonEdits';
import { seasonWeeksOf } from '../../engine/season/seasonWeeks';
import { type WindowWeek, windowWeeksOf } from '../../engine/season/windowWeeks';
import type { Block, Plan, SessionChoice, WeekEdits } from '../../engine/types';
import { keptWeekMemo } from '../../engine/week/weekSessionMemo';
import { emptyWeekEdits } from '../../engine/week/weekSessions';
import { MethodLink } from '../../methods/MethodLink';
import { BuildChart } from './BuildChart';
import { decidedBySentence, furthestSentence, needsSentence } from './forecastRows';
import { SeasonHead } from './SeasonHead';
import { selectedRow } from './seasonSelection';
import { cardTitle, isBuildDone, missingForecastNote, moveLabel, noBuildText } from './seasonViewTexts';
import { SeasonWeekPanel } from './SeasonWeekPanel';
import { useSeasonForecast } from './useSeasonForecast';
import { WeekLedger } from './WeekLedger';

export interface SeasonViewProps {
  plan: Plan;
  training: TrainingState;
  today: string;
  editsByWeek: ReadonlyMap<string, WeekEdits>;
  actualWeeks: ReadonlyMap<string, WeekActuals>;
  onOpenWeek: (date: string) => void;
  onSaveEdits: (edits: WeekEdits) => void;
  onSaveBlock: (block: Block) => void;
  onReplaceBlocks: (before: Block[], after: Block[], label: string) => void;
  activities: readonly Activity[];
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** The heart-rate profile's 30-minute tests. */
  tests: readonly LthrTest[];
}

interface Selection {
  monday: string;
  sessionId: string | null;
}

/** One build at a time, week by week, shaped in place: bars, phase edges, km fields and session formats. */
export function SeasonView(props: SeasonViewProps) {
  const { plan, training, today, editsByWeek, actualWeeks, onSaveBlock, onReplaceBlocks, onSaveEdits } = props;
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [selection, setSelection] = useState<Selection | null>(null);

  const ctx = useMemo(() => planningContextOf(training), [training]);
  const windows = useMemo(() => buildWindows(plan), [plan]);
  // The rows, the ledger's flags and the forecast read the same weeks, from the plan's own week memo: each
  // is generated once for all three, and not again for the other views that show the plan's weeks.
  const sessionsOf = useMemo(() => {
    const { memo } = keptWeekMemo(plan, ctx, { sameContextObject: true });
    return (monday: string) => memo.sessions(monday, editsByWeek.get(monday));
  }, [plan, ctx, editsByWeek]);
  const shown = useMemo(() => windows.find((w) => w.id === chosenId) ?? currentWindow(windows, today), [windows, chosenId, today]);
  const rows = useMemo(
    () => (shown ? windowWeeksOf(plan, shown, today, ctx, sessionsOf, (monday) => actualWeeks.get(monday)?.runKm ?? 0) : []),
    [plan, shown, today, ctx, sessionsOf, actualWeeks],
  );
  const flags = useMemo(
    () =>
      new Map(
        shown
          ? seasonWeeksOf(plan, shown.start, shown.end, today, ctx, sessionsOf, actualWeeks, training.actualDaily).map((week) => [week.weekStart, week])
          : [],
      ),
    [plan, shown, today, ctx, sessionsOf, actualWeeks, training.actualDaily],
  );
  const goal = useMemo(() => (shown ? windowGoalTarget(plan, shown) : null), [plan, shown]);
  const done = shown !== null && isBuildDone(shown, today);
  const forecast = useSeasonForecast(
    { plan, ctx, today, goal: done ? null : goal, editsByWeek, activities: props.activities, metrics: props.metrics, tests: props.tests },
    sessionsOf,
  );

  const selectWeek = useCallback(
    (monday: string, sessionId: string | null = null) =>
      setSelection((previous) => (previous?.monday === monday && previous.sessionId === sessionId ? previous : { monday, sessionId })),
    [],
  );
  const selectChartWeek = useCallback((monday: string) => selectWeek(monday), [selectWeek]);
  const setKm = useCallback(
    (row: WindowWeek, km: number | null) => {
      if (!row.block || row.index === null || km === row.targetKm || (km === null && !row.overridden)) return;
      onSaveBlock(setWeekOverride(row.block, row.index, km));
    },
    [onSaveBlock],
  );
  const setLighter = useCallback(
    (row: WindowWeek, on: boolean) => {
      if (row.block && row.index !== null && on !== row.lighter) onSaveBlock(toggleCutbackWeek(row.block, row.index, on));
    },
    [onSaveBlock],
  );
  const moveBoundary = useCallback(
    (block: Block, next: Block, weeks: number) => {
      const moved = moveBlockBoundary(block, next, weeks);
      if (moved) onReplaceBlocks([block, next], moved, moveLabel(block, weeks));
    },
    [onReplaceBlocks],
  );

  if (!shown) {
    return (
      <div className="view season">
        <div className="banner">{noBuildText}</div>
      </div>
    );
  }

  const row = selectedRow(rows, selection?.monday ?? null);
  const chooseSession = (sessionId: string, choice: SessionChoice | null) => {
    if (!row) return;
    onSaveEdits(setSessionChoice(editsByWeek.get(row.weekStart) ?? emptyWeekEdits(row.weekStart), sessionId, choice));
  };
  const furthest = forecast ? furthestSentence(forecast) : null;

  return (
    <div className="view season">
      <SeasonHead
        windows={windows}
        shown={shown}
        weeks={rows.length}
        goal={goal}
        today={today}
        onChoose={(id) => {
          setChosenId(id);
          setSelection(null);
        }}
      />
      <section className="card season-card">
        <div className="chart-title">
          <MethodLink method="season-forecast">{cardTitle(shown, goal, forecast !== null)}</MethodLink>
        </div>
        {forecast && goal && (
          <div className="season-insight">
            <p>
              {needsSentence(goal.label, forecast)}
              {furthest && ` ${furthest}`}
            </p>
            <p className="muted small">
              <MethodLink method="distance-demands">{decidedBySentence(forecast)}</MethodLink>{' '}
              Ranges are % of the goal's level; directions come from research, the sizes are Paceloom's estimates, wide on purpose.
            </p>
          </div>
        )}
        <BuildChart
          rows={rows}
          today={today}
          forecast={forecast}
          noForecast={missingForecastNote(shown, done, forecast !== null)}
          selected={row?.weekStart ?? null}
          onSelect={selectChartWeek}
          onSetKm={setKm}
          onMoveBoundary={moveBoundary}
        />
      </section>
      {row && (
        <div className="season-below">
          <WeekLedger
            rows={rows}
            flags={flags}
            selected={row.weekStart}
            selectedSession={selection?.sessionId ?? null}
            onSelect={selectWeek}
            onSetKm={setKm}
            onSetLighter={setLighter}
          />
          <div className="season-panel-col">
            <SeasonWeekPanel
              plan={plan}
              ctx={ctx}
              row={row}
              edits={editsByWeek.get(row.weekStart)}
              focusSession={selection?.sessionId ?? null}
              onChoose={chooseSession}
              onOpenWeek={props.onOpenWeek}
            />
          </div>
        </div>
      )}
    </div>
  );
}
