import { memo, type DragEvent, type MouseEvent } from 'react';
import type { Finding } from '../../../engine/checks/finding';
import type { Block, Lane, LaneWeek } from '../../../engine/types';
import { planDragType, type PlanSlot } from './planTimelineTypes';
import { TimelineBlock, type TimelineBlockProps } from './TimelineBlock';
import { BarStrip } from './BarStrip';
import { actualBarRoomPx, commuteStripPx, datePositionPx, markWidthPx, weekColumnBars, weekIndexAt } from './timelineGeometry';
import { commuteStripTitle, dropMarkerLabel } from './timelineTexts';

export type BlockHandlers = Pick<TimelineBlockProps, 'onPointerDown' | 'onClick' | 'onSelect'>;

export interface LaneDrop {
  /** The week under the dragged library plan, or null. */
  index: number | null;
  weeks: number;
  onIndex: (index: number | null) => void;
  onDrop: (weekStart: string) => void;
}

interface LaneTrackProps {
  lane: Lane;
  mondays: readonly string[];
  weeks: readonly LaneWeek[];
  /** The lane's blocks that reach into the shown weeks, in plan order. */
  blocks: readonly Block[];
  weekPx: number;
  scale: number;
  /** The commute's km per week on the cycling lane, 0 on the running lane. */
  baselineKm: number;
  findingsBy: ReadonlyMap<string, Finding[]>;
  selectedBlockId: string | null;
  previewIds: ReadonlySet<string> | undefined;
  /** The block whose drag has moved, or null. */
  draggingId: string | null;
  slotIndex: number | null;
  drop: LaneDrop | null;
  handlers: BlockHandlers;
  onPickSlot: (slot: PlanSlot) => void;
}

const noFindings: Finding[] = [];

function indexAtPointer(event: MouseEvent<HTMLElement>, weekPx: number, count: number): number | null {
  return weekIndexAt(event.clientX - event.currentTarget.getBoundingClientRect().left, weekPx, count);
}

/** One lane's track: its blocks, the picked slot, the commute strip and the library drop target. */
export const LaneTrack = memo(function LaneTrack(props: LaneTrackProps) {
  const { lane, mondays, weeks, weekPx, drop } = props;
  const count = mondays.length;

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const index = indexAtPointer(event, weekPx, count);
    if (index !== null) props.onPickSlot({ lane, weekStart: mondays[index] });
  };

  const carriesPlan = (event: DragEvent<HTMLDivElement>) => Array.from(event.dataTransfer.types).includes(planDragType);
  const dropHandlers = drop && {
    onDragOver: (event: DragEvent<HTMLDivElement>) => {
      if (!carriesPlan(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      drop.onIndex(indexAtPointer(event, weekPx, count));
    },
    onDragLeave: (event: DragEvent<HTMLDivElement>) => {
      const to = event.relatedTarget;
      if (!(to instanceof Node && event.currentTarget.contains(to))) drop.onIndex(null);
    },
    onDrop: (event: DragEvent<HTMLDivElement>) => {
      if (!carriesPlan(event)) return;
      event.preventDefault();
      drop.onIndex(null);
      const index = indexAtPointer(event, weekPx, count);
      if (index !== null) drop.onDrop(mondays[index]);
    },
  };

  return (
    <div className="tl-track tl-lane" title="Click an empty spot to add a block here" onClick={onClick} {...dropHandlers}>
      {lane === 'ride' && <CommuteStrip weeks={weeks} weekPx={weekPx} kmPerWeek={props.baselineKm} />}
      {props.slotIndex !== null && (
        <div className="tl-slot" style={{ left: props.slotIndex * weekPx, width: markWidthPx(1, weekPx) }} />
      )}
      {props.blocks.map((block) => (
        <TimelineBlock
          key={block.id}
          block={block}
          left={datePositionPx(block.startWeek, mondays[0], weekPx)}
          weekPx={weekPx}
          max={props.scale}
          baselineKm={props.baselineKm}
          findings={props.findingsBy.get(block.id) ?? noFindings}
          selected={block.id === props.selectedBlockId}
          ghost={props.previewIds?.has(block.id) ?? false}
          dragging={block.id === props.draggingId}
          {...props.handlers}
        />
      ))}
      {drop && drop.index !== null && (
        <div className="tl-drop" style={{ left: drop.index * weekPx, width: markWidthPx(drop.weeks, weekPx) }}>
          <span>{dropMarkerLabel(mondays[drop.index])}</span>
        </div>
      )}
    </div>
  );
});

interface CommuteStripProps {
  weeks: readonly LaneWeek[];
  weekPx: number;
  kmPerWeek: number;
}

/** The commute under the cycling blocks; an exception week of 0 km leaves a gap. */
const CommuteStrip = memo(function CommuteStrip({ weeks, weekPx, kmPerWeek }: CommuteStripProps) {
  const stripHeights = weeks.map((week) => (week.baselineKm > 0 ? commuteStripPx : 0));
  return (
    <div className="tl-baseline" title={commuteStripTitle(kmPerWeek)}>
      <BarStrip className="tl-commute-bars" bars={weekColumnBars(stripHeights, weekPx)} heightPx={commuteStripPx} />
    </div>
  );
});

interface ActualRowProps {
  heights: readonly number[];
  weekPx: number;
}

/** The km actually done in past weeks, one bar per week. */
export const ActualRow = memo(function ActualRow({ heights, weekPx }: ActualRowProps) {
  return (
    <div className="tl-track tl-actual" aria-hidden>
      <BarStrip className="tl-actual-bars" bars={weekColumnBars(heights, weekPx)} heightPx={actualBarRoomPx} cornerPx={1} />
    </div>
  );
});
