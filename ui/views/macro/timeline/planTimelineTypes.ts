/** The records the plan timeline shares with the view that hosts it. */
import type { Lane } from '../../../engine/types';

/** An empty spot of a lane where a new block should go. */
export interface PlanSlot {
  lane: Lane;
  weekStart: string;
}

/** The drag data type of a library plan dragged onto the running lane. */
export const planDragType = 'application/x-paceloom-plan';
