// The web build's navigation: Recast, Detour and DetourCrowd built for the browser as their own
// WebAssembly module. The page (or the test runner) loads that module and awaits it before our
// module starts, and leaves the ready instance in globalThis.WavegateRecast. NavWebBackend.cpp
// calls the functions below; each mesh with its query and crowd is a "world" kept here by number.
// The calls and their order follow the native build (engine/nav/detour/).

var WgNavWebLibrary = {
  $WgNav: {
    worlds: [],

    recast: function () {
      var R = globalThis.WavegateRecast;
      return R && typeof R.Recast === 'function' && typeof R.NavMeshQuery === 'function' ? R : null;
    },

    vec: function (ptr) {
      return [HEAPF32[ptr >> 2], HEAPF32[(ptr >> 2) + 1], HEAPF32[(ptr >> 2) + 2]];
    },

    put: function (ptr, x, y, z) {
      HEAPF32[ptr >> 2] = x;
      HEAPF32[(ptr >> 2) + 1] = y;
      HEAPF32[(ptr >> 2) + 2] = z;
    },

    // Copies `count` elements of one of our heap views into an array of the navigation module.
    copyIn: function (R, array, ourHeap, ourPtr, theirHeap, count) {
      array.resize(count);
      var bytes = ourHeap.BYTES_PER_ELEMENT;
      theirHeap().set(ourHeap.subarray(ourPtr / bytes, ourPtr / bytes + count), array.getDataPointer() / bytes);
    },

    // What the native crowd sets on every agent: anticipate turns, optimise the path's topology,
    // keep apart; velocity-sampling avoidance when its quality is above 0.
    agentParams: function (w, ptr) {
      var f = ptr >> 2;
      var p = w.params;
      p.radius = HEAPF32[f];
      p.height = HEAPF32[f + 1];
      p.maxAcceleration = HEAPF32[f + 2];
      p.maxSpeed = HEAPF32[f + 3];
      p.collisionQueryRange = HEAPF32[f + 4];
      p.pathOptimizationRange = HEAPF32[f + 5];
      p.separationWeight = HEAPF32[f + 6];
      var quality = HEAPF32[f + 7];
      var anticipateTurns = 1, obstacleAvoidance = 2, separation = 4, optimizeTopology = 16;
      p.updateFlags = anticipateTurns | optimizeTopology | separation | (quality > 0 ? obstacleAvoidance : 0);
      p.obstacleAvoidanceType = quality > 0 ? quality - 1 : 0;
      p.queryFilterType = 0;
      return p;
    },

    nearestPoly: function (w, center, halfExtents) {
      var status = w.query.findNearestPoly(center, halfExtents, w.filter, w.ref, w.point, w.overPoly);
      if (w.detour.statusFailed(status) || !w.ref.value) return null;
      return { ref: w.ref.value, point: [w.point.x, w.point.y, w.point.z] };
    },

    buildMesh: function (R, args) {
      var recast = new R.Recast();
      var ctx = new R.rcContext();
      var g = args.grid;
      var made = [];
      function keep(obj, free) {
        made.push(function () { free(obj); });
        return obj;
      }
      try {
        var solid = recast.allocHeightfield();
        if (!recast.createHeightfield(ctx, solid, g.width, g.height, g.bmin, g.bmax, g.cs, g.ch)) {
          recast.freeHeightfield(solid);
          return { error: 'heightfield of ' + g.width + 'x' + g.height + ' cells' };
        }
        var verts = keep(new R.FloatArray(), R.destroy);
        var tris = keep(new R.IntArray(), R.destroy);
        var areas = keep(new R.UnsignedCharArray(), R.destroy);
        WgNav.copyIn(R, verts, HEAPF32, args.verts, function () { return R.HEAPF32; }, args.nverts * 3);
        WgNav.copyIn(R, tris, HEAP32, args.tris, function () { return R.HEAP32; }, args.ntris * 3);
        WgNav.copyIn(R, areas, HEAPU8, args.areas, function () { return R.HEAPU8; }, args.ntris);
        var rasterised = recast.rasterizeTriangles(ctx, verts, args.nverts, tris, areas, args.ntris, solid,
                                                   g.walkableClimb);
        if (!rasterised) {
          recast.freeHeightfield(solid);
          return { error: 'rasterising the level failed' };
        }
        recast.filterLowHangingWalkableObstacles(ctx, g.walkableClimb, solid);
        recast.filterLedgeSpans(ctx, g.walkableHeight, g.walkableClimb, solid);
        recast.filterWalkableLowHeightSpans(ctx, g.walkableHeight, solid);

        var chf = keep(recast.allocCompactHeightfield(), function (o) { recast.freeCompactHeightfield(o); });
        var compacted = recast.buildCompactHeightfield(ctx, g.walkableHeight, g.walkableClimb, solid, chf);
        recast.freeHeightfield(solid);
        if (!compacted) return { error: 'compact heightfield failed' };
        if (!recast.erodeWalkableArea(ctx, g.walkableRadius, chf))
          return { error: 'eroding by the agent radius failed' };
        if (!recast.buildDistanceField(ctx, chf) ||
            !recast.buildRegions(ctx, chf, 0, g.minRegionArea, g.mergeRegionArea))
          return { error: 'region partition failed' };

        var contours = keep(recast.allocContourSet(), function (o) { recast.freeContourSet(o); });
        if (!recast.buildContours(ctx, chf, g.maxError, g.maxEdgeLen, contours, R.RC_CONTOUR_TESS_WALL_EDGES))
          return { error: 'contours failed' };
        var pmesh = keep(recast.allocPolyMesh(), function (o) { recast.freePolyMesh(o); });
        if (!recast.buildPolyMesh(ctx, contours, g.vertsPerPoly, pmesh)) return { error: 'polygon mesh failed' };
        var npolys = pmesh.npolys;
        if (npolys === 0) return { error: 'no walkable area is left after eroding by the agent radius' };
        var dmesh = keep(recast.allocPolyMeshDetail(), function (o) { recast.freePolyMeshDetail(o); });
        if (!recast.buildPolyMeshDetail(ctx, pmesh, chf, g.detailSampleDist, g.detailSampleMaxError, dmesh))
          return { error: 'detail mesh failed' };
        var walkFlag = 1;
        for (var i = 0; i < npolys; ++i)
          pmesh.set_flags(i, pmesh.get_areas(i) === recast.WALKABLE_AREA ? walkFlag : 0);

        var params = keep(new R.dtNavMeshCreateParams(), R.destroy);
        var builder = keep(new R.DetourNavMeshBuilder(), R.destroy);
        builder.setPolyMeshCreateParams(params, pmesh);
        builder.setPolyMeshDetailCreateParams(params, dmesh);
        params.offMeshConCount = 0;
        params.walkableHeight = g.agentHeight;
        params.walkableRadius = g.agentRadius;
        params.walkableClimb = g.agentClimb;
        for (var k = 0; k < 3; ++k) {
          params.set_bmin(k, pmesh.get_bmin(k));
          params.set_bmax(k, pmesh.get_bmax(k));
        }
        params.cs = g.cs;
        params.ch = g.ch;
        params.buildBvTree = true;
        var created = builder.createNavMeshData(params);
        if (!created.success)
          return { error: 'navmesh data failed (' + pmesh.nverts + ' vertices; a level this big needs a larger cell size)' };
        var navMesh = new R.NavMesh();
        var initialised = navMesh.initSolo(created.navMeshData);
        R.destroy(created);
        if (!initialised) {
          navMesh.destroy();
          R.destroy(navMesh);
          return { error: 'navmesh init failed' };
        }
        return { navMesh: navMesh, polygons: npolys };
      } finally {
        for (var m = made.length - 1; m >= 0; --m) made[m]();
        R.destroy(ctx);
        R.destroy(recast);
      }
    },

    createCrowd: function (R, w, crowd) {
      w.crowd = w.detour.allocCrowd();
      if (!w.crowd.init(crowd.maxAgents, crowd.maxAgentRadius, w.navMesh.getNavMesh())) return false;
      var first = w.crowd.getObstacleAvoidanceParams(0);
      var names = ['velBias', 'weightDesVel', 'weightCurVel', 'weightSide', 'weightToi', 'horizTime', 'gridSize',
                   'adaptiveDivs', 'adaptiveRings', 'adaptiveDepth'];
      var params = new R.dtObstacleAvoidanceParams();
      names.forEach(function (n) { params[n] = first[n]; });
      for (var i = 0; i < 3; ++i) {
        params.velBias = crowd.velocityBias;
        params.adaptiveDivs = crowd.avoidance[i * 3];
        params.adaptiveRings = crowd.avoidance[i * 3 + 1];
        params.adaptiveDepth = crowd.avoidance[i * 3 + 2];
        w.crowd.setObstacleAvoidanceParams(i, params);
      }
      R.destroy(params);
      w.filter = w.crowd.getFilter(0);
      return true;
    },

    free: function (w) {
      var R = w.R;
      if (w.crowd) w.detour.freeCrowd(w.crowd);
      // destroy() frees what a wrapper holds; R.destroy frees the wrapper itself.
      if (w.query) {
        w.query.destroy();
        R.destroy(w.query);
      }
      if (w.navMesh) {
        w.navMesh.destroy();
        R.destroy(w.navMesh);
      }
      [w.params, w.ref, w.point, w.overPoly, w.path, w.corners, w.cornerFlags, w.cornerRefs, w.cornerCount,
       w.detour].forEach(function (o) { if (o) R.destroy(o); });
    },
  },

  wg_nav_web_build__deps: ['$WgNav'],
  wg_nav_web_build: function (verts, nverts, tris, areas, ntris, gridPtr, maxAgents, maxAgentRadius, maxQueryNodes,
                              velocityBias, avoidancePtr, errorPtr, errorSize) {
    var fail = function (message) {
      stringToUTF8(message, errorPtr, errorSize);
      return -1;
    };
    var R = WgNav.recast();
    if (!R) return fail('the navigation module is not loaded (globalThis.WavegateRecast)');
    var f = gridPtr >> 2;
    var grid = {
      cs: HEAPF32[f], ch: HEAPF32[f + 1],
      bmin: [HEAPF32[f + 2], HEAPF32[f + 3], HEAPF32[f + 4]], bmax: [HEAPF32[f + 5], HEAPF32[f + 6], HEAPF32[f + 7]],
      width: HEAPF32[f + 8], height: HEAPF32[f + 9],
      walkableHeight: HEAPF32[f + 10], walkableClimb: HEAPF32[f + 11], walkableRadius: HEAPF32[f + 12],
      maxEdgeLen: HEAPF32[f + 13], maxError: HEAPF32[f + 14],
      minRegionArea: HEAPF32[f + 15], mergeRegionArea: HEAPF32[f + 16], vertsPerPoly: HEAPF32[f + 17],
      detailSampleDist: HEAPF32[f + 18], detailSampleMaxError: HEAPF32[f + 19],
      agentHeight: HEAPF32[f + 20], agentRadius: HEAPF32[f + 21], agentClimb: HEAPF32[f + 22],
    };
    var mesh;
    try {
      mesh = WgNav.buildMesh(R, { verts: verts, nverts: nverts, tris: tris, areas: areas, ntris: ntris, grid: grid });
    } catch (e) {
      // A navigation module other than the one web/package.json pins, missing what we call.
      return fail('the navigation module failed: ' + (e && e.message ? e.message : e));
    }
    if (mesh.error) return fail(mesh.error);
    var w = { R: R, navMesh: mesh.navMesh, polygons: mesh.polygons, detour: new R.Detour() };
    w.query = new R.NavMeshQuery();
    var crowd = {
      maxAgents: maxAgents, maxAgentRadius: maxAgentRadius, velocityBias: velocityBias,
      avoidance: Array.from(HEAPU8.subarray(avoidancePtr, avoidancePtr + 9)),
    };
    if (w.detour.statusFailed(w.query.init(w.navMesh, maxQueryNodes)) || !WgNav.createCrowd(R, w, crowd)) {
      WgNav.free(w);
      return fail('query or crowd setup failed');
    }
    w.params = new R.dtCrowdAgentParams();
    w.ref = new R.UnsignedIntRef();
    w.point = new R.Vec3();
    w.overPoly = new R.BoolRef();
    w.path = new R.UnsignedIntArray();
    w.corners = new R.FloatArray();
    w.cornerFlags = new R.UnsignedCharArray();
    w.cornerRefs = new R.UnsignedIntArray();
    w.cornerCount = new R.IntRef();
    var id = WgNav.worlds.indexOf(null);
    if (id < 0) id = WgNav.worlds.length;
    WgNav.worlds[id] = w;
    return id;
  },

  wg_nav_web_release__deps: ['$WgNav'],
  wg_nav_web_release: function (world) {
    var w = WgNav.worlds[world];
    if (!w) return;
    WgNav.free(w);
    WgNav.worlds[world] = null;
  },

  wg_nav_web_polygon_count__deps: ['$WgNav'],
  wg_nav_web_polygon_count: function (world) {
    return WgNav.worlds[world].polygons;
  },

  wg_nav_web_nearest__deps: ['$WgNav'],
  wg_nav_web_nearest: function (world, pointPtr, extentsPtr, outPtr) {
    var w = WgNav.worlds[world];
    var hit = WgNav.nearestPoly(w, WgNav.vec(pointPtr), WgNav.vec(extentsPtr));
    if (!hit) return 0;
    WgNav.put(outPtr, hit.point[0], hit.point[1], hit.point[2]);
    return 1;
  },

  // 0: no path; 1: a path toward the goal that stops short of it; 2: a complete path.
  wg_nav_web_find_path__deps: ['$WgNav'],
  wg_nav_web_find_path: function (world, fromPtr, toPtr, extentsPtr, maxPolys, maxCorners, cornersPtr, countPtr) {
    var w = WgNav.worlds[world];
    HEAP32[countPtr >> 2] = 0;
    var ext = WgNav.vec(extentsPtr);
    var start = WgNav.nearestPoly(w, WgNav.vec(fromPtr), ext);
    if (!start) return 0;
    var end = WgNav.nearestPoly(w, WgNav.vec(toPtr), ext);
    if (!end) return 0;
    var status = w.query.findPath(start.ref, end.ref, start.point, end.point, w.filter, w.path, maxPolys);
    var count = w.path.size;
    if (!w.detour.statusSucceed(status) || count <= 0) return 0;
    var complete = !(status & w.detour.PARTIAL_RESULT) && w.path.get(count - 1) === end.ref;
    if (maxCorners > 0) {
      w.corners.resize(maxCorners * 3);
      w.cornerFlags.resize(maxCorners);
      w.cornerRefs.resize(maxCorners);
      w.query.findStraightPath(start.point, end.point, w.path, w.corners, w.cornerFlags, w.cornerRefs,
                               w.cornerCount, maxCorners, 0);
      var n = Math.min(w.cornerCount.value, maxCorners);
      for (var i = 0; i < n; ++i)
        WgNav.put(cornersPtr + i * 12, w.corners.get(i * 3), w.corners.get(i * 3 + 1), w.corners.get(i * 3 + 2));
      HEAP32[countPtr >> 2] = n;
    }
    return complete ? 2 : 1;
  },

  wg_nav_web_add_agent__deps: ['$WgNav'],
  wg_nav_web_add_agent: function (world, positionPtr, paramsPtr) {
    var w = WgNav.worlds[world];
    return w.crowd.addAgent(WgNav.vec(positionPtr), WgNav.agentParams(w, paramsPtr));
  },

  wg_nav_web_remove_agent__deps: ['$WgNav'],
  wg_nav_web_remove_agent: function (world, agent) {
    WgNav.worlds[world].crowd.removeAgent(agent);
  },

  wg_nav_web_update_agent__deps: ['$WgNav'],
  wg_nav_web_update_agent: function (world, agent, paramsPtr) {
    var w = WgNav.worlds[world];
    w.crowd.updateAgentParameters(agent, WgNav.agentParams(w, paramsPtr));
  },

  wg_nav_web_halt_agent__deps: ['$WgNav'],
  wg_nav_web_halt_agent: function (world, agent) {
    var a = WgNav.worlds[world].crowd.getEditableAgent(agent);
    for (var i = 0; i < 3; ++i) {
      a.set_vel(i, 0);
      a.set_nvel(i, 0);
      a.set_dvel(i, 0);
    }
  },

  wg_nav_web_request_target__deps: ['$WgNav'],
  wg_nav_web_request_target: function (world, agent, targetPtr, extentsPtr, outPtr) {
    var w = WgNav.worlds[world];
    var hit = WgNav.nearestPoly(w, WgNav.vec(targetPtr), WgNav.vec(extentsPtr));
    if (!hit || !w.crowd.requestMoveTarget(agent, hit.ref, hit.point)) return 0;
    WgNav.put(outPtr, hit.point[0], hit.point[1], hit.point[2]);
    return 1;
  },

  wg_nav_web_reset_target__deps: ['$WgNav'],
  wg_nav_web_reset_target: function (world, agent) {
    WgNav.worlds[world].crowd.resetMoveTarget(agent);
  },

  wg_nav_web_step__deps: ['$WgNav'],
  wg_nav_web_step: function (world, dt) {
    WgNav.worlds[world].crowd.update(dt, null);
  },

  // Position, velocity and whether the agent walks toward an accepted target: 7 floats.
  wg_nav_web_agent_state__deps: ['$WgNav'],
  wg_nav_web_agent_state: function (world, agent, outPtr) {
    var w = WgNav.worlds[world];
    var a = w.crowd.getAgent(agent);
    WgNav.put(outPtr, a.get_npos(0), a.get_npos(1), a.get_npos(2));
    WgNav.put(outPtr + 12, a.get_vel(0), a.get_vel(1), a.get_vel(2));
    HEAPF32[(outPtr >> 2) + 6] = a.targetState === w.R.DT_CROWDAGENT_TARGET_VALID ? 1 : 0;
  },

  wg_nav_web_agent_corners__deps: ['$WgNav'],
  wg_nav_web_agent_corners: function (world, agent, pointsPtr, reachesEndPtr) {
    var w = WgNav.worlds[world];
    var a = w.crowd.getAgent(agent);
    var n = Math.min(a.ncorners, 4);
    for (var i = 0; i < n; ++i)
      WgNav.put(pointsPtr + i * 12, a.get_cornerVerts(i * 3), a.get_cornerVerts(i * 3 + 1), a.get_cornerVerts(i * 3 + 2));
    HEAP32[reachesEndPtr >> 2] = n > 0 && (a.get_cornerFlags(n - 1) & w.R.DT_STRAIGHTPATH_END) ? 1 : 0;
    return n;
  },
};

mergeInto(LibraryManager.library, WgNavWebLibrary);
