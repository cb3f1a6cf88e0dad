import { useCallback, useMemo, useRef, useState, type MouseEvent } from 'react';
import type { Finding } from '../../../engine/checks/finding';
import type { Block, Plan } from '../../../engine/types';
import { useMeasuredWidth } from '../../../platform/hooks/useElementWidth';
import { useStableCallback } from '../../../platform/hooks/useLatest';
import { ActualRow, LaneTrack, type LaneDrop } from './LaneTrack';
import type { PlanSlot } from './planTimelineTypes';
import { RaceRow, TimelineAxis } from './TimelineAxis';
import type { TimelineActuals } from './timelineData';
import {
  datePositionPx,
  dragTooltipLeft,
  labelColumnPx,
  startWidthPx,
  timelineHeightPx,
  timelineWindow,
  weekIndexAt,
  weekTooltipLeft,
  weekWidthPx,
  type TimelineZoom,
} from './timelineGeometry';
import { DragTooltip, TimelineTooltip } from './TimelineTooltip';
import { useBlockDrag } from './useBlockDrag';
import { useTimelineData } from './useTimelineData';

export interface PlanTimelineProps {
  /** The plan drawn, with the view's previews. */
  plan: Plan;
  /** The plan a drag is stored in; `plan` when absent. */
  storedPlan?: Plan;
  today: string;
  /** Years shown. */
  zoom: TimelineZoom;
  actuals: TimelineActuals;
  findings: readonly Finding[];
  selectedBlockId: string | null;
  onSelectBlock: (id: string | null) => void;
  onPreviewBlock: (block: Block | null) => void;
  onCommitBlock: (block: Block, before: Block) => void;
  slot: PlanSlot | null;
  onPickSlot: (slot: PlanSlot) => void;
  onSelectRace: (id: string) => void;
  onOpenWeek: (weekStart: string) => void;
  onDropPlan?: (weekStart: string) => void;
  dropPlanWeeks?: number;
  previewIds?: ReadonlySet<string>;
}

function slotIndexIn(slot: PlanSlot | null, lane: PlanSlot['lane'], mondays: readonly string[]): number | null {
  if (!slot || slot.lane !== lane) return null;
  const index = mondays.indexOf(slot.weekStart);
  return index >= 0 ? index : null;
}

/** The plan over one, three or five years: axis, races, both lanes with their actuals, edited by dragging. */
export function PlanTimeline(props: PlanTimelineProps) {
  const { plan, today, zoom, onOpenWeek, onDropPlan } = props;
  const root = useRef<HTMLDivElement>(null);
  // Its first render draws the empty frame alone: what it holds is drawn once, at the measured width.
  const measured = useMeasuredWidth(root, startWidthPx);
  const width = measured ?? startWidthPx;
  const window = useMemo(() => timelineWindow(today, zoom), [today, zoom]);
  const weekPx = weekWidthPx(width, window.count);
  const [hoverIndex, setHoverIndex] = useState<number | null>(null);
  const [dropIndex, setDropIndex] = useState<number | null>(null);

  const clearHover = useCallback(() => setHoverIndex(null), [setHoverIndex]);
  const { drag, preview, handlers, rootHandlers } = useBlockDrag({
    storedPlan: props.storedPlan ?? plan,
    previewIds: props.previewIds,
    weekPx,
    onSelectBlock: props.onSelectBlock,
    onPreviewBlock: props.onPreviewBlock,
    onCommitBlock: props.onCommitBlock,
    onPress: clearHover,
  });
  const data = useTimelineData({
    plan,
    preview,
    draggedId: drag?.id ?? null,
    window,
    weekPx,
    today,
    actuals: props.actuals,
    findings: props.findings,
  });

  const pickSlot = useStableCallback((slot: PlanSlot) => props.onPickSlot(slot));
  const selectRace = useStableCallback((id: string) => props.onSelectRace(id));
  const runDrop = useMemo<LaneDrop | null>(
    () => (onDropPlan ? { index: dropIndex, weeks: props.dropPlanWeeks ?? 1, onIndex: setDropIndex, onDrop: onDropPlan } : null),
    [onDropPlan, dropIndex, setDropIndex, props.dropPlanWeeks],
  );

  const indexAtPointer = (event: MouseEvent<HTMLDivElement>) =>
    weekIndexAt(event.clientX - event.currentTarget.getBoundingClientRect().left - labelColumnPx, weekPx, window.count);

  const moved = drag?.moved === true;
  const draggingId = moved ? drag.id : null;
  const todayPx = datePositionPx(today, window.first, weekPx);
  const lanes = [
    { lane: 'run' as const, label: 'Running', data: data.run, baselineKm: 0, drop: runDrop },
    { lane: 'ride' as const, label: 'Cycling', data: data.ride, baselineKm: plan.commute.kmPerWeek, drop: null },
  ];

  return (
    <div
      ref={root}
      data-measured="plan-timeline"
      className={`plan-timeline${moved ? ' dragging' : ''}`}
      style={{ height: timelineHeightPx }}
      {...rootHandlers}
      onMouseMove={(event) => {
        if (!drag) setHoverIndex(indexAtPointer(event));
      }}
      onMouseLeave={() => {
        setHoverIndex(null);
        setDropIndex(null);
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget) props.onSelectBlock(null);
      }}
      onDoubleClick={(event) => {
        const index = indexAtPointer(event);
        if (!drag && index !== null) onOpenWeek(data.mondays[index]);
      }}
    >
      {measured !== null && (
        <>
          <div className="tl-row tl-row-axis">
            <div className="tl-label" />
            <TimelineAxis ticks={data.ticks} trackWidth={width - labelColumnPx} />
          </div>
          <div className="tl-row tl-row-races">
            <div className="tl-label">Races</div>
            <RaceRow marks={data.raceMarks} weekPx={weekPx} onSelectRace={selectRace} />
          </div>
          {lanes.map(({ lane, label, data: laneData, baselineKm, drop }) => (
            <div key={lane} className="tl-lane-group">
              <div className="tl-row tl-row-lane">
                <div className="tl-label">{label}</div>
                <LaneTrack
                  lane={lane}
                  mondays={data.mondays}
                  weeks={laneData.weeks}
                  blocks={laneData.shown}
                  weekPx={weekPx}
                  scale={laneData.scale}
                  baselineKm={baselineKm}
                  findingsBy={data.findingsBy}
                  selectedBlockId={props.selectedBlockId}
                  previewIds={props.previewIds}
                  draggingId={draggingId}
                  slotIndex={slotIndexIn(props.slot, lane, data.mondays)}
                  drop={drop}
                  handlers={handlers}
                  onPickSlot={pickSlot}
                />
              </div>
              <div className="tl-row tl-row-actual">
                <div className="tl-label muted">Actual</div>
                <ActualRow heights={laneData.actualHeights} weekPx={weekPx} />
              </div>
            </div>
          ))}
          <div className="tl-overlay" style={{ left: labelColumnPx }} aria-hidden>
            {todayPx >= 0 && (
              <div className="tl-today" style={{ left: todayPx }}>
                <span>Today</span>
              </div>
            )}
            {hoverIndex !== null && !drag && <div className="tl-hover" style={{ left: hoverIndex * weekPx, width: weekPx }} />}
          </div>
          {hoverIndex !== null && !drag && (
            <TimelineTooltip
              weekStart={data.mondays[hoverIndex]}
              left={weekTooltipLeft(hoverIndex, weekPx, width)}
              run={data.run.weeks[hoverIndex]}
              ride={data.ride.weeks[hoverIndex]}
              actual={data.actualWeeks[hoverIndex]}
              plan={data.drawn}
            />
          )}
          {moved && preview && (
            <DragTooltip block={preview} left={dragTooltipLeft(datePositionPx(preview.startWeek, window.first, weekPx), width)} />
          )}
        </>
      )}
    </div>
  );
}
