import { memo, useMemo, type KeyboardEvent, type MouseEvent, type PointerEvent } from 'react';
import type { Finding } from '../../../engine/checks/finding';
import { blockWeeklyKm } from '../../../engine/plan/plan';
import type { Block } from '../../../engine/types';
import { blockKindColor, phaseInkColor } from '../../shared/phases';
import { BarStrip } from './BarStrip';
import { blockBarRoomPx, blockHandlesMinPx, blockTextInsetPx, blockWeeklyBars, blockWidthPx } from './timelineGeometry';
import { blockAbbreviationMaxPx, blockAriaLabel, blockBadge, blockText, blockTitle } from './timelineTexts';

export type BlockPointerHandler = (event: PointerEvent<HTMLDivElement>, block: Block) => void;

export interface TimelineBlockProps {
  block: Block;
  left: number;
  weekPx: number;
  /** The lane scale in km. */
  max: number;
  /** The commute's km per week on the cycling lane, 0 on the running lane. */
  baselineKm: number;
  findings: readonly Finding[];
  selected: boolean;
  ghost: boolean;
  dragging: boolean;
  /** Starts a drag; the drag follows the pointer through the window from there. */
  onPointerDown: BlockPointerHandler;
  /** A plain click (not the end of a drag) or Enter / Space. */
  onClick: (event: MouseEvent<HTMLDivElement>, block: Block) => void;
  onSelect: (block: Block) => void;
}

/** One block on a lane: its colour band, weekly bars, short name, findings badge and resize handles. */
export const TimelineBlock = memo(function TimelineBlock(props: TimelineBlockProps) {
  const { block, left, weekPx, max, baselineKm, findings, selected, ghost, dragging } = props;
  const width = blockWidthPx(block.weeks, weekPx);
  const text = blockText(block, width);
  const badge = blockBadge(findings);
  const bars = useMemo(
    () => blockWeeklyBars(blockWeeklyKm(block), weekPx, baselineKm, max),
    [block, weekPx, baselineKm, max],
  );
  const classes = ['tl-block'];
  if (selected) classes.push('selected');
  if (dragging) classes.push('is-dragging');
  if (ghost) classes.push('ghost');
  if (badge) classes.push('has-badge');
  // A button is heard by its name alone, not its content: the badge's count goes into the name.
  // A block too narrow for its text and a badge side by side carries the badge as a strip along its top.
  const badgeClass = badge && `tl-badge tl-badge-${badge.severity}${width <= blockAbbreviationMaxPx ? ' tl-badge-strip' : ''}`;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    event.stopPropagation();
    props.onSelect(block);
  };

  return (
    <div
      className={classes.join(' ')}
      role="button"
      tabIndex={0}
      aria-label={badge ? `${blockAriaLabel(block)}, ${badge.label}` : blockAriaLabel(block)}
      aria-pressed={selected}
      title={blockTitle(block, baselineKm)}
      style={{ left, width, background: blockKindColor(block.kind), color: phaseInkColor(block.kind) }}
      onPointerDown={(event) => props.onPointerDown(event, block)}
      onClick={(event) => props.onClick(event, block)}
      onKeyDown={onKeyDown}
    >
      {bars.length > 0 && <BarStrip className="tl-block-bars" bars={bars} heightPx={blockBarRoomPx} cornerPx={1} />}
      {text && (
        <span className={width <= blockAbbreviationMaxPx ? 'tl-block-text abbreviated' : 'tl-block-text'} style={{ left: blockTextInsetPx(left) }}>
          <span className="tl-block-name">{text.name}</span>
          {text.km && <span className="tl-block-km">{text.km}</span>}
        </span>
      )}
      {badge && (
        <span className={badgeClass || undefined} aria-label={badge.label}>
          !
        </span>
      )}
      {width >= blockHandlesMinPx && (
        <>
          <span className="tl-handle tl-handle-left" data-handle="left" aria-hidden />
          <span className="tl-handle tl-handle-right" data-handle="right" aria-hidden />
        </>
      )}
    </div>
  );
});
