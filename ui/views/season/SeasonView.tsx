import { useCallback, useState } from 'react';
import { moveBlockBoundary, setSessionChoice, setWeekOverride, toggleCutbackWeek } from '../../engine/season/seasonEdits';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import type { Block, SessionChoice, WeekEdits } from '../../engine/types';
import { emptyWeekEdits } from '../../engine/week/weekSessions';
import { MethodLink } from '../../methods/MethodLink';
import { BuildChart } from './BuildChart';
import { decidedBySentence, furthestSentence, needsSentence } from './forecastRows';
import { SeasonHead } from './SeasonHead';
import { selectedRow } from './seasonSelection';
import { cardTitle, missingForecastNote, moveLabel, noBuildText } from './seasonViewTexts';
import { keptSeasonParts, type SeasonData } from './seasonParts';
import { SeasonWeekPanel } from './SeasonWeekPanel';
import { useSeasonForecast } from './useSeasonForecast';
import { WeekLedger } from './WeekLedger';

export interface SeasonViewProps extends SeasonData {
  onOpenWeek: (date: string) => void;
  onSaveEdits: (edits: WeekEdits) => void;
  onSaveBlock: (block: Block) => void;
  onReplaceBlocks: (before: Block[], after: Block[], label: string) => void;
}

interface Selection {
  monday: string;
  sessionId: string | null;
}

/** One build at a time, week by week, shaped in place: bars, phase edges, km fields and session formats. */
export function SeasonView(props: SeasonViewProps) {
  const { plan, today, editsByWeek, onSaveBlock, onReplaceBlocks, onSaveEdits } = props;
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [selection, setSelection] = useState<Selection | null>(null);

  const { ctx, sessionsOf, windows, shown, rows, flags, goal, done } = keptSeasonParts(props, chosenId);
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
